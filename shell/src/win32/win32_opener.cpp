/*
 * Opens addresses and files through the Windows shell, and shows items in Explorer, on behalf of
 * the page. Paths first pass through existing_item, which turns them into a full path or an error;
 * opening then also checks the file type, while revealing does not, since it runs nothing.
 * Addresses skip both steps, so their scope has to be checked by the caller. The three functions
 * are handed to the opener plug-in at the end.
 */
#include "win32_opener.h"

#include "opener_plugin.h"
#include "shell/page_scripts.h"
#include "win32_handles.h"
#include "win32_text.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <array>
#include <memory>
#include <span>
#include <string_view>

namespace shell::win32 {
namespace {

// The target is what Windows opens; the shown text only names it in the error.
result<bool> shell_open(const std::wstring &target, const std::string &shown) {
  const auto status = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports success as a value above 32; its result is not a real handle.
  if (status > 32)
    return true;
  return error{"cannot open " + shown + ": " + system_message(GetLastError())};
}

// A full path to an item that exists, or why the page's path is not one.
result<std::wstring> existing_item(const std::string &path) {
  // An embedded null would end the path early at c_str(), so Windows would see a different path
  // from the one the page gave.
  if (path.empty() || path.find('\0') != std::string::npos)
    return error{"the path " + path + " is not a path"};
  const std::wstring given = wide(path);
  std::wstring full(MAX_PATH, L'\0');
  DWORD length =
      GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // When the buffer is too small, the returned length includes the terminating null; on success it
  // does not. A full path of 300 characters first returns 301, the buffer grows to 301, and the
  // second call returns 300, which passes the check below.
  if (length >= full.size()) {
    full.resize(length);
    length = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (length == 0 || length >= full.size())
    return error{"the path " + path + " cannot be read: " + system_message(GetLastError())};
  full.resize(length);
  // Only a path the page gave in full: a relative one would depend on our working folder.
  if (PathIsRelativeW(given.c_str()) || GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES)
    return error{"the path " + path + " is not an existing absolute path"};
  return full;
}

// The kinds of file that Windows runs, or hands to an interpreter, when they are opened: the
// system's own list (what Safer checks) rather than PATHEXT, which a user's environment sets.
constexpr std::array<std::wstring_view, 30> k_program_types{
    L".ade", L".adp", L".app", L".bas", L".bat", L".chm", L".cmd", L".com", L".cpl", L".crt",
    L".exe", L".hlp", L".hta", L".inf", L".ins", L".isp", L".js",  L".jse", L".lnk", L".mdb",
    L".msc", L".msi", L".msp", L".mst", L".pcd", L".pif", L".ps1", L".reg", L".scr", L".url"};
constexpr std::array<std::wstring_view, 6> k_script_host_types{L".sct", L".shb", L".vb",
                                                               L".vbe", L".vbs", L".wsf"};

// Compares the extension in lower case, so "C:\x\Setup.EXE" matches ".exe". Searching for
// separators along with the dot keeps a dot in a folder name from counting: in "C:\a.b\readme" the
// last hit is a backslash, so there is no extension.
bool runs_as_program(const std::wstring &path) {
  const auto dot = path.find_last_of(L".\\/");
  if (dot == std::wstring::npos || path[dot] != L'.')
    return false;
  std::wstring type = path.substr(dot);
  CharLowerBuffW(type.data(), static_cast<DWORD>(type.size()));
  for (const auto list : {std::span<const std::wstring_view>(k_program_types),
                          std::span<const std::wstring_view>(k_script_host_types)})
    for (std::wstring_view known : list)
      if (type == known)
        return true;
  return false;
}

} // namespace

result<bool> open_address(const std::string &address) { return shell_open(wide(address), address); }

result<bool> open_item(const std::string &path) {
  auto item = existing_item(path);
  if (!item)
    return item.failure();
  const DWORD attributes = GetFileAttributesW(item.value().c_str());
  // Folders are exempt from the type check, so one named "tools.app" still opens.
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) && runs_as_program(item.value()))
    return error{"the path " + path + " is a program, which the opener does not run"};
  return shell_open(item.value(), path);
}

result<bool> reveal_item(const std::string &path) {
  auto item = existing_item(path);
  if (!item)
    return item.failure();
  // ILCreateFromPathW allocates the item list, and ILFree is its matching release on every return.
  std::unique_ptr<ITEMIDLIST, decltype(&ILFree)> list(ILCreateFromPathW(item.value().c_str()),
                                                      &ILFree);
  if (!list)
    return error{"the path " + path + " cannot be revealed"};
  // With a count of zero, the list names the item itself: its parent folder opens and the item is
  // selected. COM must already be initialized on this thread.
  const HRESULT status = SHOpenFolderAndSelectItems(list.get(), 0, nullptr, 0);
  if (FAILED(status))
    return error{"the path " + path +
                 " cannot be revealed: " + system_message(static_cast<unsigned long>(status))};
  return true;
}

} // namespace shell::win32

namespace shell {

std::unique_ptr<plugin> make_opener_plugin() {
  return make_opener_plugin({win32::open_address, win32::open_item, win32::reveal_item},
                            scripts::opener_links_js);
}

} // namespace shell
