#pragma once

#include "gtk_view_state.h"

namespace shell::gtk {

// A web view on the shared context with the bridge, the policies that keep it on our origin and
// the press recorder that window moves need. The view state lives as long as the view.
WebKitWebView *make_web_view(app_runtime &runtime, const window_config &config, GtkWindow *window,
                             bool controlled_by_automation);

} // namespace shell::gtk
