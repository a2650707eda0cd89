/*
 * Finds the folder of the running executable, loads WebView2Loader.dll from it by full path, and
 * resolves two exports into function pointers. The runtime query then calls through one of those
 * pointers, so it needs a loader that load_web_view_loader returned successfully.
 */
#include "win32_loader.h"

#include "win32_text.h"

#include <string>

namespace shell::win32 {
namespace {

template <class F> F entry_point(HMODULE library, const char *name) {
  return reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(library, name)));
}

} // namespace

std::wstring executable_folder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0)
      return {};
    // A cut-off path returns the whole buffer size, so only a smaller length is a complete path;
    // otherwise 260 characters become 520 and the call repeats.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

result<web_view_loader> load_web_view_loader() {
  const std::wstring folder = executable_folder();
  if (folder.empty())
    return error{"cannot find the folder of the executable: " + system_message(GetLastError())};
  const std::wstring path = folder + L"\\WebView2Loader.dll";
  web_view_loader loader;
  // Given a full path, this flag makes the search for the DLL's own dependencies start in the
  // DLL's folder.
  loader.library.reset(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  if (!loader.library)
    return error{"cannot load " + narrow(path) + ": " + system_message(GetLastError())};
  loader.create_environment = entry_point<web_view_loader::create_fn>(
      loader.library.get(), "CreateCoreWebView2EnvironmentWithOptions");
  loader.available_version = entry_point<web_view_loader::version_fn>(
      loader.library.get(), "GetAvailableCoreWebView2BrowserVersionString");
  if (!loader.create_environment || !loader.available_version)
    return error{narrow(path) + " is not a WebView2 loader: its entry points are missing"};
  return loader;
}

runtime_check find_web_view_runtime(const web_view_loader &loader) {
  LPWSTR raw = nullptr;
  const HRESULT status = loader.available_version(nullptr, &raw);
  // Takes ownership before the status is read, so each return below releases the string.
  co_text version(raw);
  if (SUCCEEDED(status) && version && *version)
    return {true, narrow(version.get())};
  return {false, SUCCEEDED(status) ? std::string("no runtime found")
                                   : system_message(static_cast<unsigned long>(status))};
}

} // namespace shell::win32
