#pragma once

#include "shell/result.h"
#include "single_instance.h"

#include <string>
#include <string_view>

namespace shell {

struct data_folders {
  std::string data;
  std::string cache;
  unique_fd data_handle; // the data folder as checked, for the instance lock and socket
};

// The engine's profile, local storage included, lives under the user's data folder joined with
// the application identifier, so it survives restarts. XDG_DATA_HOME may point into a shared
// place, where another user could have made the folder first.
result<data_folders> make_data_folders(std::string_view identifier);

// Launchers hand their startup id over in the environment, and GTK takes it from there when it
// starts.
std::string launch_startup_id();

} // namespace shell
