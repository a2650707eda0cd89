/*
 * Converts between UTF-8 and UTF-16 and turns Windows error codes into readable text. Both
 * converters call the Win32 function twice, first to measure and then to fill a string of that
 * size.
 */
#include "win32_text.h"

#include <windows.h>

#include <cstdio>

namespace shell::win32 {

std::wstring wide(std::string_view utf8) {
  // The Win32 converter treats a length of 0 as an error, so empty text returns early.
  if (utf8.empty())
    return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
  return text;
}

std::string narrow(std::wstring_view utf16) {
  if (utf16.empty())
    return {};
  const int size = static_cast<int>(utf16.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

std::string system_message(unsigned long code) {
  wchar_t *buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
  std::string text = length ? narrow(std::wstring_view(buffer, length)) : std::string();
  // FormatMessageW allocated the buffer, so it is released here, after the copy; on failure it is
  // still null, which LocalFree accepts.
  LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  char number[16];
  std::snprintf(number, sizeof number, "0x%08lx", code);
  return text.empty() ? std::string("error ") + number : text + " (" + number + ")";
}

} // namespace shell::win32
