#pragma once

#include <shell/result.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zoneinfo_gen {

// A local-time type of a zone file: the total offset from UTC and whether it counts as daylight
// saving time. The file does not say how the offset splits into standard time and saving.
struct tzif_type {
  std::int32_t utoff = 0;
  bool isdst = false;

  bool operator==(const tzif_type &) const = default;
};

struct tzif_transition {
  std::int64_t at = 0; // seconds since 1970-01-01 UTC
  std::uint8_t type = 0;
};

// The 64-bit part of a compiled zone file (TZif version 2 or later) and its TZ-string footer,
// which rules every instant after the last transition. Type 0 rules every instant before the
// first one.
struct tzif_zone {
  std::vector<tzif_transition> transitions;
  std::vector<tzif_type> types;
  // Each type's designation ("PST", "-03"), beside its type.
  std::vector<std::string> designations;
  std::string footer;
};

shell::result<tzif_zone> parse_tzif(std::span<const unsigned char> bytes);
shell::result<tzif_zone> read_tzif(const std::filesystem::path &file);

} // namespace zoneinfo_gen
