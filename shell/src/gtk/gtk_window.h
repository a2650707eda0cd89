#pragma once

#include "gtk_runtime.h"
#include "shell/result.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace shell::gtk {

// A top-level window set up from its configuration, counted so that the event loop ends when the
// last one closes. Its content is added by the caller.
GtkWindow *make_window(app_runtime &runtime, const window_config &config);

// Makes the web view the window's whole content; a frameless, resizable window gets resize edges.
void fill_window(GtkWindow *window, const window_config &config, WebKitWebView *web_view);

// Opens a configured window with its web view and loads its page.
result<GtkWindow *> open_window(app_runtime &runtime, const window_config &config);

} // namespace shell::gtk
