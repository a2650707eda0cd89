#pragma once

#include "gtk_view_state.h"
#include "shell/plugin.h"
#include "shell/responder.h"

#include <string_view>

namespace shell::gtk {

// Routes a permitted module call to the shell's own modules or to a plug-in; false when nothing
// implements it here.
bool run_module(view_state &view, std::string_view module, const module_call &call,
                responder &reply);

bool run_window_operation(view_state &view, const module_call &call, responder &reply);
bool run_app_operation(const view_state &view, const module_call &call, responder &reply);
bool run_webview_operation(const view_state &view, const module_call &call, responder &reply);
bool run_path_operation(const module_call &call, responder &reply);
// Starts following the desktop's settings; every page that may read the clock format hears of
// its changes.
void follow_desktop_settings(app_runtime &runtime);

// Hands a launcher's request to the pages that have asked for them, or keeps it for the first
// page that asks.
void send_launcher_request(app_runtime &runtime, const launcher_request &request);
bool run_desktop_operation(const view_state &view, const module_call &call, responder &reply);

} // namespace shell::gtk
