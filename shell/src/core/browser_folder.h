#pragma once

#include "shell/app_context.h"

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The value WEBVIEW2_BROWSER_EXECUTABLE_FOLDER gets, or nothing when the shell must leave the
// variable as the user's environment has it: a fixed runtime's folder inside the program's
// folder, and only when that folder is known.
std::optional<std::string> browser_folder_setting(const web_view_install_mode &mode,
                                                  std::string_view executable_folder);

} // namespace shell
