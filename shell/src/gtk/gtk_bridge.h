#pragma once

#include "gtk_view_state.h"

namespace shell::gtk {

// Gives the view its own content manager with the bridge, the shell's page scripts and the
// message handler that answers every call.
WebKitUserContentManager *make_bridge_content_manager(view_state &view);

} // namespace shell::gtk
