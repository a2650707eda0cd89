/*
 * Tries the built-in module names first and the runtime's plug-ins after them, so a plug-in named
 * like a built-in module is never reached. The first match decides: its result goes back
 * unchanged, false included.
 */
#include "gtk_modules.h"

namespace shell::gtk {

bool run_module(view_state &view, std::string_view module, const module_call &call,
                responder &reply) {
  if (module == "window")
    return run_window_operation(view, call, reply);
  if (module == "app")
    return run_app_operation(view, call, reply);
  if (module == "webview")
    return run_webview_operation(view, call, reply);
  if (module == "desktop")
    return run_desktop_operation(view, call, reply);
  if (module == "path")
    return run_path_operation(call, reply);
  for (const auto &extension : view.runtime->plugins)
    if (extension->name() == module)
      return extension->handle(call, reply);
  return false;
}

} // namespace shell::gtk
