#pragma once

#include "posix_tz.h"

#include <shell/result.h>

#include <array>
#include <cstdint>

namespace zoneinfo_gen {

// A rule of zoneinfo64's "Rules" table, the arguments of ICU's SimpleTimeZone: start month
// (0-based), day, weekday, time in seconds, time mode; the same five for the end; the saving in
// seconds.
using icu_rule = std::array<std::int32_t, 11>;

// The rule a zone follows after its last listed transition, in ICU's terms: a positive saving
// added to the raw offset `raw`.
struct icu_final_rule {
  icu_rule rule{};
  std::int32_t raw = 0;
};

// The daylight-saving part of `tz` as an ICU rule. Negative saving (standard time in summer) turns
// into the positive form, and rule times outside one day become times on another day or in UTC.
shell::result<icu_final_rule> to_icu_rule(const posix_tz &tz);

} // namespace zoneinfo_gen
