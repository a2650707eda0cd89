#pragma once

#include "gtk_view_state.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace shell::gtk {

// Gives the view its own content manager with the bridge, the shell's page scripts and the
// message handler that answers every call.
WebKitUserContentManager *make_bridge_content_manager(view_state &view);

// Hands the view's page the shell's event `event` with `detail`, but only while the page may call
// `operation`, the one whose value the event carries.
void send_page_event(const view_state &view, std::string_view operation, std::string_view event,
                     const nlohmann::json &detail);

} // namespace shell::gtk
