#pragma once

#include <cstdint>

// Proleptic Gregorian calendar arithmetic on days and seconds since 1970-01-01 (UTC).
namespace zoneinfo_gen {

constexpr std::int64_t k_seconds_per_day = 86400;

constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

constexpr bool is_leap_year(std::int64_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// month is 1-12.
constexpr int month_length(std::int64_t year, int month) {
  constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : lengths[month - 1];
}

// Days since 1970-01-01 of a civil date (month 1-12, day 1-31).
constexpr std::int64_t days_from_civil(std::int64_t year, int month, int day) {
  const std::int64_t y = month <= 2 ? year - 1 : year;
  const std::int64_t era = floor_div(y, 400);
  const std::int64_t year_of_era = y - era * 400;
  const std::int64_t shifted_month = month > 2 ? month - 3 : month + 9;
  const std::int64_t day_of_year = (153 * shifted_month + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

// 0 = Sunday.
constexpr int weekday_from_days(std::int64_t days) {
  return static_cast<int>(days + 4 - 7 * floor_div(days + 4, 7));
}

constexpr std::int64_t year_from_days(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = floor_div(z, 146097);
  const std::int64_t day_of_era = z - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
  return year_of_era + era * 400 + (shifted_month >= 10 ? 1 : 0);
}

// The UTC calendar year of an instant in seconds.
constexpr std::int64_t utc_year(std::int64_t seconds) {
  return year_from_days(floor_div(seconds, k_seconds_per_day));
}

constexpr std::int64_t start_of_utc_year(std::int64_t year) {
  return days_from_civil(year, 1, 1) * k_seconds_per_day;
}

static_assert(days_from_civil(1970, 1, 1) == 0);
static_assert(days_from_civil(2000, 3, 1) == 11017);
static_assert(weekday_from_days(0) == 4);
static_assert(weekday_from_days(-1) == 3);
static_assert(utc_year(-1) == 1969 && utc_year(start_of_utc_year(2038)) == 2038);
static_assert(utc_year(start_of_utc_year(1600) - 1) == 1599);

} // namespace zoneinfo_gen
