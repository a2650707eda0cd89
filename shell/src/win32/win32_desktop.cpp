/*
 * Reads the user's clock format, time zone and app theme from Windows. Each query has a fallback
 * instead of an error: 24 hours, an empty name and the light theme.
 */
#include "win32_desktop.h"

#include "locale_clock.h"
#include "shell/time_zone_name.h"
#include "win32_handles.h"
#include "win32_text.h"

#include <windows.h>

namespace shell::win32 {

clock_format user_clock_format() {
  wchar_t pattern[96] = {};
  if (!GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STIMEFORMAT, pattern, 96))
    return clock_format::hours_24;
  return clock_format_of_time_pattern(narrow(pattern));
}

std::string machine_time_zone() {
  DYNAMIC_TIME_ZONE_INFORMATION zone{};
  // An empty key name leaves nothing to look up.
  if (GetDynamicTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID || !zone.TimeZoneKeyName[0])
    return {};
  // ICU's C API as Windows ships it in icu.dll; UChar is UTF-16, as wchar_t is here.
  using convert_fn = int (*)(const wchar_t *, int, const char *, wchar_t *, int, int *);
  unique_library icu(LoadLibraryExW(L"icu.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  if (!icu)
    return {};
  auto *convert = reinterpret_cast<convert_fn>(
      reinterpret_cast<void *>(GetProcAddress(icu.get(), "ucal_getTimeZoneIDForWindowsID")));
  if (!convert)
    return {};
  wchar_t identifier[64] = {};
  int status = 0;
  // The -1 marks the input as null-terminated. A key such as "W. Europe Standard Time" comes back
  // as "Europe/Berlin".
  const int length = convert(zone.TimeZoneKeyName, -1, nullptr, identifier, 63, &status);
  // ICU reports warnings as negative codes and errors as positive ones, so only the latter count.
  if (status > 0 || length <= 0)
    return {};
  std::string name = narrow(std::wstring_view(identifier, static_cast<std::size_t>(length)));
  return is_zone_name(name) ? name : std::string();
}

bool apps_use_dark_theme() {
  // Starts as light, so a missing value does not read as dark.
  DWORD light = 1;
  DWORD size = sizeof light;
  const LSTATUS status = RegGetValueW(
      HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
      L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
  return status == ERROR_SUCCESS && light == 0;
}

} // namespace shell::win32
