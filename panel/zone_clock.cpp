/*
 * Finds a zone through GLib and converts Unix times to that zone's wall clock. of() and machine()
 * create the clock, and at() then reads it without changing it.
 */
#include "zone_clock.h"

namespace horalo::panel {

std::optional<zone_clock> zone_clock::of(const std::string &zone) {
  GTimeZone *found = g_time_zone_new_identifier(zone.c_str());
  if (!found)
    return std::nullopt;
  return zone_clock(found);
}

zone_clock zone_clock::machine(const std::string &zone) {
  if (!zone.empty())
    if (auto known = of(zone))
      return *known;
  // Read anew from TZ or /etc/localtime: GLib's own local zone is the one it read first.
  GTimeZone *local = g_time_zone_new_identifier(nullptr);
  return zone_clock(local ? local : g_time_zone_new_utc());
}

wall_clock zone_clock::at(std::int64_t unix_seconds) const {
  const auto offset_seconds = [&](gint interval) {
    return g_time_zone_get_offset(m_zone.get(), interval);
  };
  const gint interval =
      g_time_zone_find_interval(m_zone.get(), G_TIME_TYPE_UNIVERSAL, unix_seconds);
  // Shifts the instant by the zone's offset and reads the result as UTC, so the UTC fields are the
  // local ones: 14:05 UTC plus 32400 seconds reads as 23:05.
  const std::int64_t local = unix_seconds + offset_seconds(interval);
  GDateTime *utc = g_date_time_new_from_unix_utc(local);
  wall_clock wall;
  // A time outside GLib's date range gives null and leaves the date and time fields at zero.
  if (utc) {
    wall.year = g_date_time_get_year(utc);
    wall.month = g_date_time_get_month(utc);
    wall.day = g_date_time_get_day_of_month(utc);
    wall.hour = g_date_time_get_hour(utc);
    wall.minute = g_date_time_get_minute(utc);
    // GLib counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0.
    wall.weekday = g_date_time_get_day_of_week(utc) % 7;
    g_date_time_unref(utc);
  }
  wall.offset_minutes = offset_seconds(interval) / 60;
  return wall;
}

} // namespace horalo::panel
