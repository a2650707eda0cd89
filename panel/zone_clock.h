#pragma once

#include <glib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace horalo::panel {

// A zone's wall clock at an instant.
struct wall_clock {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0;
  int weekday = 0;        // 0 is Sunday, as the board counts
  int offset_minutes = 0; // from UTC
};

// Reads zones from the system's tz database (TZDIR or /usr/share/zoneinfo) as date(1) does: the
// panel clock runs no web engine, and the window's engine takes its rules from the same database.
class zone_clock {
public:
  // Nothing for a zone the system does not know.
  static std::optional<zone_clock> of(const std::string &zone);
  // The machine's zone by name, else the process's local zone (TZ, /etc/localtime).
  static zone_clock machine(const std::string &zone);

  wall_clock at(std::int64_t unix_seconds) const;

private:
  struct unref {
    void operator()(GTimeZone *zone) const noexcept { g_time_zone_unref(zone); }
  };
  explicit zone_clock(GTimeZone *zone) : m_zone(zone, unref{}) {}
  std::shared_ptr<GTimeZone> m_zone;
};

} // namespace horalo::panel
