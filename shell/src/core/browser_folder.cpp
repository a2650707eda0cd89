/*
 * Joins the executable's folder and the fixed runtime's path, adding a backslash only where no
 * separator ends the folder.
 */
#include "browser_folder.h"

namespace shell {

std::optional<std::string> browser_folder_setting(const web_view_install_mode &mode,
                                                  std::string_view executable_folder) {
  // The empty test also protects back() below.
  if (mode.kind != web_view_install_kind::fixed_runtime || executable_folder.empty())
    return std::nullopt;
  std::string folder(executable_folder);
  if (folder.back() != '\\' && folder.back() != '/')
    folder += '\\';
  folder += mode.fixed_runtime_path;
  return folder;
}

} // namespace shell
