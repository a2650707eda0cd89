#pragma once

#include "gtk_runtime.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

namespace shell::gtk {

// The last real button press on a web view: moving a window needs the button, root position
// and time stamp of the press itself, which the page cannot supply.
struct recorded_press {
  guint button = 0;
  gint root_x = 0;
  gint root_y = 0;
  guint32 time = 0;
};

// Per web view: which window holds it and what the bridge needs to know about it.
struct view_state {
  app_runtime *runtime = nullptr;
  GtkWindow *window = nullptr;
  WebKitWebView *web_view = nullptr;
  std::string window_label;
  std::string webview_label;
  recorded_press last_press;
  // The current document failed to load after it began to show; the bridge refuses it until a
  // load succeeds.
  bool load_failed = false;
  // The current document has asked for launcher requests, so it hears them as events from now on.
  mutable bool hears_launcher_requests = false;
};

} // namespace shell::gtk
