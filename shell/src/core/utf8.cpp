#include "shell/utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace shell {
namespace {

constexpr std::string_view k_replacement = "\xEF\xBF\xBD";

struct utf8_sequence {
  std::size_t length; // of the well-formed sequence, or of the ill-formed part to replace
  bool valid;
};

// Reads one sequence at bytes[at]; the second byte's range rules out overlong forms, surrogates and
// code points above U+10FFFF.
utf8_sequence next_sequence(std::string_view bytes, std::size_t at) noexcept {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80)
    return {1, true};
  std::size_t trailing = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return {1, false};
  }
  for (std::size_t k = 1; k <= trailing; ++k) {
    if (at + k >= bytes.size())
      return {k, false};
    const auto byte = static_cast<unsigned char>(bytes[at + k]);
    if (byte < low || byte > high)
      return {k, false};
    low = 0x80;
    high = 0xBF;
  }
  return {trailing + 1, true};
}

} // namespace

bool is_valid_utf8(std::string_view bytes) noexcept {
  for (std::size_t at = 0; at < bytes.size();) {
    // Pages are mostly ASCII: skip it eight bytes at a time.
    std::uint64_t word = 0;
    if (bytes.size() - at >= sizeof word) {
      std::memcpy(&word, bytes.data() + at, sizeof word);
      if ((word & 0x8080808080808080u) == 0) {
        at += sizeof word;
        continue;
      }
    }
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    const auto sequence = next_sequence(bytes, at);
    if (!sequence.valid)
      return false;
    at += sequence.length;
  }
  return true;
}

std::string to_valid_utf8(std::string_view bytes) {
  if (is_valid_utf8(bytes))
    return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const auto sequence = next_sequence(bytes, at);
    if (sequence.valid)
      out.append(bytes.substr(at, sequence.length));
    else
      out.append(k_replacement);
    at += sequence.length;
  }
  return out;
}

} // namespace shell
