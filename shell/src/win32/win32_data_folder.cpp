/*
 * Finds the per-user folder for the web view's data and creates its last level if needed, turning
 * each failure into a readable message.
 */
#include "win32_data_folder.h"

#include "win32_handles.h"
#include "win32_text.h"

#include <shlobj.h>

namespace shell::win32 {

result<std::wstring> ensure_folder(std::wstring folder) {
  if (CreateDirectoryW(folder.c_str(), nullptr))
    return folder;
  // Saved at once, because the attribute query below can replace the thread's last error.
  const DWORD failure = GetLastError();
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  // The same error code is given when a plain file has the name, so the attributes decide.
  if (failure == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return folder;
  const std::string reason =
      failure == ERROR_ALREADY_EXISTS ? std::string("it is not a folder") : system_message(failure);
  return error{"cannot make the data folder " + narrow(folder) + ": " + reason};
}

result<std::wstring> web_view_data_folder(std::string_view identifier) {
  PWSTR known = nullptr;
  const HRESULT status =
      SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &known);
  // Owned before the check, so the text is freed on the failure path too.
  co_text owned(known);
  if (FAILED(status) || !known)
    return error{"cannot find the LocalAppData folder: " +
                 system_message(static_cast<unsigned long>(status))};
  return ensure_folder(std::wstring(known) + L"\\" + wide(identifier));
}

} // namespace shell::win32
