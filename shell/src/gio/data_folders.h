#pragma once

#include "shell/result.h"
#include "single_instance.h"

#include <optional>
#include <string>
#include <string_view>

namespace shell {

struct data_folders {
  // As the environment names it, for the instance's name and messages.
  std::string data;
  // Where the checked folders are, every link resolved: the engine's profile and cache.
  std::string checked_data;
  std::string cache;
  unique_fd data_handle; // the data folder as checked, for the instance lock and socket
};

// The engine's profile, local storage included, lives under the user's data folder joined with
// the application identifier, so it survives restarts. XDG_DATA_HOME may point into a shared
// place, where another user could have made the folder first.
result<data_folders> make_data_folders(std::string_view identifier);

// The path of the folder `folder` has open, all links resolved.
result<std::string> checked_path(const unique_fd &folder, const std::string &named);

// Why the checked path no longer leads to the folder that was checked, once the engine has been
// handed it; nothing when it still does.
std::optional<std::string> replaced_data_folder(const data_folders &folders);

// Launchers hand their startup id over in the environment, and GTK takes it from there when it
// starts.
std::string launch_startup_id();

} // namespace shell
