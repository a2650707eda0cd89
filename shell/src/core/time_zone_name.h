#pragma once

#include "input_limits.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// Longer than any zone name the tz database has ever used (32 characters).
inline constexpr std::size_t k_max_zone_name = input_limits::k_zone_name_max_length;

// Whether `name` has the shape of a tz database identifier ("Europe/London", "Etc/GMT+5",
// "America/Argentina/Buenos_Aires", "UTC"): at most four segments of letters, digits, '_', '-' and
// '+', each starting with a letter, at most k_max_zone_name long (the rule of the table of input
// limits). Says nothing of whether a zone of that name exists.
bool is_zone_name(std::string_view name);

// The zone that a link such as /etc/localtime names through its target
// ("/usr/share/zoneinfo/Asia/Tokyo", "../usr/share/zoneinfo/posix/Asia/Tokyo"), or nothing when
// the target lies outside a zoneinfo folder or does not name a zone.
std::optional<std::string> zone_of_link_target(std::string_view target);

} // namespace shell
