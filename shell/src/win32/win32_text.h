#pragma once

#include <string>
#include <string_view>

namespace shell::win32 {

// UTF-8 inside the shell, UTF-16 where Win32 and WebView2 are called. Ill-formed input becomes
// U+FFFD rather than an error.
std::wstring wide(std::string_view utf8);
std::string narrow(std::wstring_view utf16);
inline std::string narrow(const wchar_t *utf16) {
  return utf16 ? narrow(std::wstring_view(utf16)) : "";
}

// The system's text for a Win32 error or an HRESULT, with its number.
std::string system_message(unsigned long code);

} // namespace shell::win32
