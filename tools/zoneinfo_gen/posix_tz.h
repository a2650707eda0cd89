#pragma once

#include <shell/result.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace zoneinfo_gen {

// "Mm.w.d/time": weekday d (0 = Sunday) of week w (5 = the last) of month m, at `time` seconds
// of local time, which may lie before midnight or days after it.
struct posix_rule_date {
  int month = 1;
  int week = 1;
  int weekday = 0;
  std::int32_t time = 7200;

  bool operator==(const posix_rule_date &) const = default;
};

// Daylight time of a TZ string: its offset, and the local times at which it starts (given in
// standard time) and ends (given in daylight time).
struct posix_dst {
  std::int32_t utoff = 0;
  posix_rule_date start;
  posix_rule_date end;

  bool operator==(const posix_dst &) const = default;
};

// A TZ string such as "EST5EDT,M3.2.0,M11.1.0", with offsets east of UTC in seconds.
struct posix_tz {
  std::int32_t std_utoff = 0;
  std::optional<posix_dst> dst;

  bool operator==(const posix_tz &) const = default;
};

// Only the forms that zone-file footers use; Julian-day dates are refused.
shell::result<posix_tz> parse_posix_tz(std::string_view text);

// The instant (seconds since the epoch) of a rule date in a given year, reached from local time
// at offset `utoff_before`.
std::int64_t rule_instant(const posix_rule_date &date, std::int64_t year,
                          std::int32_t utoff_before);

} // namespace zoneinfo_gen
