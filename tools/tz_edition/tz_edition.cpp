#include "tz_edition.h"

#include "regular_file.h"

#include <iostream>

namespace tz_edition {
namespace {

constexpr std::string_view k_version_prefix = "# version ";

// Files written on other systems may end their lines with "\r" or blanks.
std::string_view trim_end(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

// At most the first 64 bytes: a version line is short, and a file without line ends is never read
// whole. TZDIR may name a folder others can write to, so the file is opened without blocking
// (a FIFO would wait for a writer forever) and only a regular file is read; anything else is
// reported and left alone.
std::optional<std::string> first_line(const std::filesystem::path &file) {
  const regular_file::opened opened = regular_file::open_regular(file, regular_file::links::follow);
  if (opened.failure == regular_file::refusal::cannot_open)
    return std::nullopt;
  if (opened.failure) {
    std::cerr << "horalo: " << file.string() << " is not a regular file; not read\n";
    return std::nullopt;
  }
  const std::string start = regular_file::read_up_to(opened.fd, 64);
  if (start.empty())
    return std::nullopt;
  const std::string_view read_text(start);
  return std::string(read_text.substr(0, read_text.find('\n')));
}

} // namespace

std::string edition::text() const { return std::to_string(year) + letters; }

std::strong_ordering operator<=>(const edition &a, const edition &b) {
  if (a.year != b.year)
    return a.year <=> b.year;
  if (a.letters.size() != b.letters.size())
    return a.letters.size() <=> b.letters.size();
  return a.letters.compare(b.letters) <=> 0;
}

std::optional<edition> parse(std::string_view text) {
  if (text.size() < 5)
    return std::nullopt;
  edition out;
  for (const char c : text.substr(0, 4)) {
    if (c < '0' || c > '9')
      return std::nullopt;
    out.year = out.year * 10 + (c - '0');
  }
  for (const char c : text.substr(4)) {
    if (c < 'a' || c > 'z')
      return std::nullopt;
    out.letters += c;
  }
  return out;
}

std::optional<edition> from_version_line(std::string_view line) {
  line = trim_end(line);
  if (!line.starts_with(k_version_prefix))
    return std::nullopt;
  return parse(line.substr(k_version_prefix.size()));
}

std::optional<edition> read_folder(const std::filesystem::path &zoneinfo_dir) {
  if (const auto line = first_line(zoneinfo_dir / "tzdata.zi"))
    if (auto found = from_version_line(*line))
      return found;
  if (const auto line = first_line(zoneinfo_dir / "+VERSION"))
    return parse(trim_end(*line));
  return std::nullopt;
}

} // namespace tz_edition
