#pragma once

#include "shell/desktop_settings.h"

#include <string_view>

namespace shell {

// The clock a locale's time pattern shows ("HH:mm:ss" 24 hours, "h:mm:ss tt" 12 hours): an hour
// field in upper case counts the day's 24 hours. Quoted text is literal and never counts; a
// pattern without an hour field keeps 24 hours.
clock_format clock_format_of_time_pattern(std::string_view pattern);

} // namespace shell
