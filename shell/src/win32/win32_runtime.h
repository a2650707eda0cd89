#pragma once

#include "shell/desktop_settings.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/launch.h"
#include "shell/plugin.h"
#include "win32_handles.h"
#include "win32_loader.h"

#include <WebView2.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shell {
namespace win32 {
class main_window;
}

// Everything the Win32 backend owns for the life of the process. Used on the main thread only.
struct app_runtime {
  app_context context;
  command_handler commands;
  std::vector<std::unique_ptr<plugin>> plugins;
  win32::web_view_loader loader;
  std::wstring data_folder;
  win32::com_ptr<ICoreWebView2Environment> environment;
  std::vector<std::unique_ptr<win32::main_window>> windows;
  std::string bridge_script;  // the channel, the bridge and every plug-in's addition, as one script
  std::string page_key;       // new for every run; only the bridge in our top documents holds it
  std::string content_policy; // with the hashes of the page's inline scripts
  clock_format clock = clock_format::hours_24;
  std::string time_zone;         // the machine's zone as a tz identifier, empty when unknown
  std::uint64_t clock_jumps = 0; // WM_TIMECHANGE reports since the start
  int open_windows = 0;
  std::optional<std::string> setup_failure; // a configured window could not be opened
  claimed_instance instance;
};

} // namespace shell
