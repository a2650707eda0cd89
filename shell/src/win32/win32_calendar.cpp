#include "calendar_plugin.h"
#include "win32_handles.h"
#include "win32_text.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <cstdio>
#include <memory>
#include <string>

namespace shell {
namespace {

struct written_file {
  std::wstring path;
  std::string failure; // empty when the file is written
};

// 32 hex digits from a new GUID: random enough for a file name and an event's UID.
std::string random_hex() {
  GUID guid{};
  CoCreateGuid(&guid);
  char text[33];
  std::snprintf(text, sizeof text, "%08lx%04x%04x%02x%02x%02x%02x%02x%02x%02x%02x",
                static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0],
                guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                guid.Data4[6], guid.Data4[7]);
  return text;
}

// The user's temporary folder is the user's own; our folder in it holds only these files.
written_file write_event_file(const std::string &folder_name, const std::string &stamp,
                              const std::string &object) {
  wchar_t temp[MAX_PATH + 1] = {};
  if (!GetTempPathW(MAX_PATH + 1, temp))
    return {{}, "cannot find the temporary folder: " + win32::system_message(GetLastError())};
  const std::wstring folder = std::wstring(temp) + win32::wide(folder_name);
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    return {{},
            "cannot make " + win32::narrow(folder) + ": " + win32::system_message(GetLastError())};
  const std::wstring path =
      folder + L"\\meeting-" + win32::wide(stamp + "-" + random_hex().substr(0, 8)) + L".ics";
  win32::unique_handle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE)
    return {{},
            "cannot create a file in " + win32::narrow(folder) + ": " +
                win32::system_message(GetLastError())};
  DWORD wrote = 0;
  if (!WriteFile(file.get(), object.data(), static_cast<DWORD>(object.size()), &wrote, nullptr) ||
      wrote != object.size()) {
    const DWORD error = GetLastError();
    file.reset();
    DeleteFileW(path.c_str());
    return {{}, "cannot write the event: " + win32::system_message(error)};
  }
  return {path, {}};
}

// Writes the event's file and hands it to the calendar; the file goes again when no calendar
// starts, so nothing is left that the user never saw.
result<bool> open_in_calendar(const std::string &folder_name, const std::string &stamp,
                              const std::string &object) {
  wchar_t handler[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  if (FAILED(AssocQueryStringW(ASSOCF_INIT_IGNOREUNKNOWN, ASSOCSTR_EXECUTABLE, L".ics", L"open",
                               handler, &size)))
    return error{"no application opens text/calendar"};
  const written_file file = write_event_file(folder_name, stamp, object);
  if (!file.failure.empty())
    return error{file.failure};
  const auto status = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", file.path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (status <= 32) {
    DeleteFileW(file.path.c_str());
    return error{"the calendar could not be started: " + win32::system_message(GetLastError())};
  }
  return true;
}

} // namespace

std::unique_ptr<plugin> make_calendar_plugin(std::string product, std::string folder_name) {
  return make_calendar_plugin({random_hex, open_in_calendar}, std::move(product),
                              std::move(folder_name));
}

} // namespace shell
