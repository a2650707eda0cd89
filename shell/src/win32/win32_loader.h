#pragma once

#include "shell/result.h"
#include "win32_handles.h"

#include <WebView2.h>

#include <string>

namespace shell::win32 {

// WebView2Loader.dll from beside the executable (never from the search path), with the two entry
// points the shell uses.
struct web_view_loader {
  using create_fn =
      HRESULT(STDAPICALLTYPE *)(PCWSTR, PCWSTR, ICoreWebView2EnvironmentOptions *,
                                ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler *);
  using version_fn = HRESULT(STDAPICALLTYPE *)(PCWSTR, LPWSTR *);
  unique_library library;
  create_fn create_environment = nullptr;
  version_fn available_version = nullptr;
};

// The folder horalo.exe lies in, empty when Windows cannot tell.
std::wstring executable_folder();

// Fails with the reason on a missing or damaged loader.
result<web_view_loader> load_web_view_loader();

// The version of the WebView2 runtime that would run the page, or why there is none. A missing
// runtime is the one failure a user who started Horalo from the Start menu must see.
struct runtime_check {
  bool present = false;
  std::string detail; // the version, or why none is found
};
runtime_check find_web_view_runtime(const web_view_loader &loader);

// What the user sees when the runtime is missing: the failure and where to get the runtime.
inline constexpr const char *k_missing_runtime_message =
    "the Microsoft Edge WebView2 Runtime is not installed";
inline constexpr const wchar_t *k_missing_runtime_advice =
    L"Horalo needs the Microsoft Edge WebView2 Runtime, which is not installed on this "
    L"computer.\n\n"
    L"Install the Evergreen WebView2 Runtime from Microsoft's WebView2 download page "
    L"(search for \"WebView2 Runtime\"), then start Horalo again.";

} // namespace shell::win32
