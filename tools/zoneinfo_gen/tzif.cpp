#include "tzif.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace zoneinfo_gen {
namespace {

constexpr std::size_t k_header_size = 44;
// A zone file is a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t k_max_file_size = 1 << 20;
// The offsets the format allows (RFC 8536, section 3.2).
constexpr std::int32_t k_min_utoff = -89999;
constexpr std::int32_t k_max_utoff = 93599;

struct header {
  char version = 0;
  std::uint64_t isutcnt = 0, isstdcnt = 0, leapcnt = 0, timecnt = 0, typecnt = 0, charcnt = 0;
};

class reader {
public:
  explicit reader(std::span<const unsigned char> bytes) : m_bytes(bytes) {}

  std::size_t remaining() const { return m_bytes.size() - m_pos; }
  bool skip(std::uint64_t count) {
    if (count > remaining())
      return false;
    m_pos += static_cast<std::size_t>(count);
    return true;
  }
  std::uint64_t u8() { return m_bytes[m_pos++]; }
  std::uint64_t u32() {
    std::uint64_t value = 0;
    for (int i = 0; i < 4; ++i)
      value = value << 8 | m_bytes[m_pos++];
    return value;
  }
  std::int64_t i64() {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
      value = value << 8 | m_bytes[m_pos++];
    return static_cast<std::int64_t>(value);
  }
  std::span<const unsigned char> rest() const { return m_bytes.subspan(m_pos); }

private:
  std::span<const unsigned char> m_bytes;
  std::size_t m_pos = 0;
};

bool read_header(reader &in, header &out) {
  if (in.remaining() < k_header_size)
    return false;
  const auto magic = in.rest().first(4);
  if (!std::equal(magic.begin(), magic.end(), "TZif"))
    return false;
  in.skip(4);
  out.version = static_cast<char>(in.u8());
  in.skip(15);
  out.isutcnt = in.u32();
  out.isstdcnt = in.u32();
  out.leapcnt = in.u32();
  out.timecnt = in.u32();
  out.typecnt = in.u32();
  out.charcnt = in.u32();
  return true;
}

std::uint64_t data_size(const header &h, std::uint64_t time_size) {
  return h.timecnt * time_size + h.timecnt + h.typecnt * 6 + h.charcnt +
         h.leapcnt * (time_size + 4) + h.isstdcnt + h.isutcnt;
}

} // namespace

shell::result<tzif_zone> parse_tzif(std::span<const unsigned char> bytes) {
  reader in(bytes);
  header first;
  if (!read_header(in, first))
    return shell::error{"not a TZif file"};
  if (first.version < '2')
    return shell::error{"TZif version 1 has no 64-bit data and no footer"};
  if (!in.skip(data_size(first, 4)))
    return shell::error{"truncated in the 32-bit data"};

  header h;
  if (!read_header(in, h))
    return shell::error{"truncated before the 64-bit header"};
  if (h.typecnt == 0 || h.typecnt > 256 || (h.isutcnt != 0 && h.isutcnt != h.typecnt) ||
      (h.isstdcnt != 0 && h.isstdcnt != h.typecnt) || h.charcnt == 0)
    return shell::error{"inconsistent counts in the 64-bit header"};
  if (h.leapcnt != 0)
    return shell::error{"leap-second data is not supported"};
  if (data_size(h, 8) > in.remaining())
    return shell::error{"truncated in the 64-bit data"};

  tzif_zone zone;
  zone.transitions.resize(static_cast<std::size_t>(h.timecnt));
  for (auto &transition : zone.transitions)
    transition.at = in.i64();
  for (std::size_t i = 0; i < zone.transitions.size(); ++i) {
    zone.transitions[i].type = static_cast<std::uint8_t>(in.u8());
    if (zone.transitions[i].type >= h.typecnt)
      return shell::error{"a transition names a type that does not exist"};
    if (i > 0 && zone.transitions[i].at <= zone.transitions[i - 1].at)
      return shell::error{"transitions are not in ascending order"};
  }
  zone.types.resize(static_cast<std::size_t>(h.typecnt));
  std::vector<std::size_t> designation_at;
  for (auto &type : zone.types) {
    const auto utoff = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.u32()));
    const auto isdst = in.u8();
    designation_at.push_back(static_cast<std::size_t>(in.u8()));
    if (utoff < k_min_utoff || utoff > k_max_utoff || isdst > 1)
      return shell::error{"a type has an impossible offset or flag"};
    type = {utoff, isdst == 1};
  }
  const auto chars = in.rest().first(static_cast<std::size_t>(h.charcnt));
  for (const auto at : designation_at) {
    if (at >= chars.size())
      return shell::error{"a type's designation lies outside the file's designations"};
    const auto end = std::find(chars.begin() + static_cast<std::ptrdiff_t>(at), chars.end(), '\0');
    zone.designations.emplace_back(chars.begin() + static_cast<std::ptrdiff_t>(at), end);
  }
  in.skip(h.charcnt + h.isstdcnt + h.isutcnt);

  const auto footer = in.rest();
  if (footer.size() < 2 || footer.front() != '\n' || footer.back() != '\n')
    return shell::error{"missing TZ-string footer"};
  zone.footer.assign(footer.begin() + 1, footer.end() - 1);
  if (zone.footer.find('\n') != std::string::npos)
    return shell::error{"data after the TZ-string footer"};
  return zone;
}

shell::result<tzif_zone> read_tzif(const std::filesystem::path &file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec)
    return shell::error{"cannot read: " + ec.message()};
  if (size > k_max_file_size)
    return shell::error{"too large for a zone file"};
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  if (!in.eof() && in.fail())
    return shell::error{"cannot read"};
  return parse_tzif(bytes);
}

} // namespace zoneinfo_gen
