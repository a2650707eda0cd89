#include "icu_rule.h"

#include "civil.h"

#include <optional>

namespace zoneinfo_gen {
namespace {

// SimpleTimeZone's time modes.
constexpr std::int32_t k_wall_time = 0;
constexpr std::int32_t k_utc_time = 2;

// The day fields of SimpleTimeZone: (day, weekday) with weekday 1 = Sunday; a positive weekday
// with day -1 means the last such weekday, a negative weekday means "on or after day", and both
// negative mean "on or before -day".
struct icu_day {
  std::int32_t day = 0;
  std::int32_t weekday = 0;
};

// The rule day moved by `shift` days, if every year's date stays in the same month.
std::optional<icu_day> shifted_day(const posix_rule_date &date, std::int64_t shift) {
  const std::int64_t moved = date.weekday + shift;
  const auto weekday = static_cast<std::int32_t>(moved - 7 * floor_div(moved, 7)) + 1;
  if (date.week < 5) {
    if (shift == 0 && date.week == 1)
      return icu_day{1, weekday};
    const std::int64_t first = 7 * (date.week - 1) + 1 + shift;
    // 2001 is a common year: its February is the shortest.
    if (first < 1 || first + 6 > month_length(2001, date.month))
      return std::nullopt;
    return icu_day{static_cast<std::int32_t>(first), -weekday};
  }
  if (shift == 0)
    return icu_day{-1, weekday};
  // The last week of February moves with leap years.
  if (shift > 0 || date.month == 2)
    return std::nullopt;
  const std::int64_t last = month_length(2001, date.month) + shift;
  if (last - 6 < 1)
    return std::nullopt;
  return icu_day{static_cast<std::int32_t>(-last), -weekday};
}

// One end of the rule as (month, day, weekday, time, mode). SimpleTimeZone takes times within
// one day only: a time outside it is read as wall time on a neighbouring day, or as UTC time,
// whichever keeps the date in the same month.
std::optional<std::array<std::int32_t, 5>> encode(const posix_rule_date &date,
                                                  std::int32_t utoff_before) {
  const std::int64_t wall = date.time;
  const std::int64_t utc = wall - utoff_before;
  for (const bool allow_shift : {false, true}) {
    for (const auto &[time, mode] : {std::pair{wall, k_wall_time}, std::pair{utc, k_utc_time}}) {
      const std::int64_t shift = floor_div(time, k_seconds_per_day);
      if (shift != 0 && !allow_shift)
        continue;
      if (const auto day = shifted_day(date, shift))
        return std::array<std::int32_t, 5>{
            date.month - 1, day->day, day->weekday,
            static_cast<std::int32_t>(time - shift * k_seconds_per_day), mode};
    }
  }
  return std::nullopt;
}

} // namespace

shell::result<icu_final_rule> to_icu_rule(const posix_tz &tz) {
  if (!tz.dst)
    return shell::error{"no daylight-saving rule"};
  const posix_dst &dst = *tz.dst;
  if (dst.utoff == tz.std_utoff)
    return shell::error{"daylight time equal to standard time"};

  // With negative saving the TZ string's daylight time is the lower offset: ICU's standard time.
  const bool negative = dst.utoff < tz.std_utoff;
  icu_final_rule out;
  out.raw = negative ? dst.utoff : tz.std_utoff;
  const std::int32_t saving = negative ? tz.std_utoff - dst.utoff : dst.utoff - tz.std_utoff;
  const auto start = encode(negative ? dst.end : dst.start, out.raw);
  const auto end = encode(negative ? dst.start : dst.end, out.raw + saving);
  if (!start || !end)
    return shell::error{"a rule time that no ICU rule can express"};
  for (std::size_t i = 0; i < 5; ++i) {
    out.rule[i] = (*start)[i];
    out.rule[5 + i] = (*end)[i];
  }
  out.rule[10] = saving;
  return out;
}

} // namespace zoneinfo_gen
