#pragma once

#include "shell/desktop_settings.h"

#include <string>

namespace shell::win32 {

// 12 or 24 hours, from the user's locale's time pattern.
clock_format user_clock_format();

// The machine's zone as a tz identifier ("Europe/Berlin"), through ICU's table of Windows zone
// names where the system has ICU (Windows 10 1903 and later); empty otherwise.
std::string machine_time_zone();

// The app theme the user chose in Settings (Personalisation, Colours): dark when apps use dark.
bool apps_use_dark_theme();

} // namespace shell::win32
