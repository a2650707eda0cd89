#pragma once

#include "shell/plugin.h"
#include "shell/responder.h"
#include "win32_runtime.h"

#include <string>
#include <string_view>

namespace shell::win32 {

class main_window;

// Routes a permitted module call to the shell's own modules or to a plug-in; false when nothing
// implements it here, and the shell then rejects the call.
bool run_module(app_runtime &runtime, main_window &window, std::string_view module,
                const module_call &call, responder &reply);

// A page's window.open() or target="_blank" link: the address goes to the default handler when
// the opener's scope allows it, and nowhere otherwise.
void open_with_opener(const app_runtime &runtime, const std::string &address);

// WM_SETTINGCHANGE: the app theme ("ImmersiveColorSet"), the locale ("intl") or the zone.
void on_setting_change(app_runtime &runtime, const wchar_t *area);
// WM_TIMECHANGE: the wall clock was set, or the zone changed.
void on_time_change(app_runtime &runtime);

} // namespace shell::win32
