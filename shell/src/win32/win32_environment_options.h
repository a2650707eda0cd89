#pragma once

#include "win32_handles.h"

#include <WebView2.h>

#include <string_view>

namespace shell::win32 {

// The options the environment is made with: the page's scheme registered as secure, with an
// authority, for our origin alone.
com_ptr<ICoreWebView2EnvironmentOptions> make_environment_options(std::wstring_view scheme,
                                                                  std::wstring_view origin);

} // namespace shell::win32
