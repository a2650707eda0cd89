#pragma once

#include "shell/result.h"

#include <string>
#include <string_view>

namespace shell::win32 {

// The folder the web view keeps its profile and the page's local storage in: the user's
// LocalAppData known folder joined with the application identifier, made when it is missing.
result<std::wstring> web_view_data_folder(std::string_view identifier);

// Makes `folder` (whose parent exists) unless it is there already as a folder.
result<std::wstring> ensure_folder(std::wstring folder);

} // namespace shell::win32
