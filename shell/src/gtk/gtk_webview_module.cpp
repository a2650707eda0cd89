#include "gtk_modules.h"

#include <nlohmann/json.hpp>

namespace shell::gtk {

bool run_webview_operation(const view_state &view, const module_call &call, responder &reply) {
  const std::string_view op = call.operation;
  GtkWidget *widget = GTK_WIDGET(view.web_view);
  if (op == "get_all") {
    reply.resolve(nlohmann::json::array(
        {{{"label", view.webview_label}, {"window_label", view.window_label}}}));
  } else if (op == "position" || op == "size") {
    GtkAllocation area{};
    gtk_widget_get_allocation(widget, &area);
    const int scale = gtk_widget_get_scale_factor(widget);
    if (op == "position")
      reply.resolve({{"x", area.x * scale}, {"y", area.y * scale}});
    else
      reply.resolve({{"width", area.width * scale}, {"height", area.height * scale}});
  } else {
    return false;
  }
  return true;
}

} // namespace shell::gtk
