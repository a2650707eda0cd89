#pragma once

#include "clock_watch.h"
#include "gtk_color_scheme.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/desktop_settings_watch.h"
#include "shell/gio_handles.h"
#include "shell/launch.h"
#include "shell/plugin.h"
#include "single_instance.h"
#include "time_zone.h"

#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shell {

namespace gtk {
struct view_state;
}

// Everything the GTK backend owns for the life of the process.
struct app_runtime {
  app_context context;
  command_handler commands;
  std::vector<std::unique_ptr<plugin>> plugins;
  gobject_ptr<WebKitWebContext> web_context;
  desktop_settings desktop;
  gtk::color_scheme_setter color_scheme;
  time_zone_watch time_zone;
  clock_set_watch clock_sets;
  std::vector<gtk::view_state *> views; // every live web view, for events sent to the pages
  std::string bridge_script; // the bridge with every plug-in's addition, as one user script
  std::string page_key;      // new for every run; only the bridge in our top documents holds it
  int open_windows = 0;
  bool loop_running = false;
  int exit_status = 0;
  std::optional<std::string> setup_failure; // a configured window could not be opened
  claimed_instance instance;                // empty when the application runs unguarded
  bool presented_elsewhere = false;         // another instance runs and shows its windows instead
  // A launcher's request that came before the page could hear it.
  std::optional<launcher_request> pending_launcher_request;
};

} // namespace shell
