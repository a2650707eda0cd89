#include "gtk_modules.h"

#include <nlohmann/json.hpp>

namespace shell::gtk {
namespace {

bool is_maximized(GtkWindow *window) { return gtk_window_is_maximized(window); }

bool has_state(GtkWindow *window, GdkWindowState state) {
  GdkWindow *surface = gtk_widget_get_window(GTK_WIDGET(window));
  return surface && (gdk_window_get_state(surface) & state);
}

void toggle_maximize(GtkWindow *window) {
  if (is_maximized(window))
    gtk_window_unmaximize(window);
  else
    gtk_window_maximize(window);
}

// Starts a window move from the press the web view last saw, but only while its button is still
// down: after a quick click the button is already up when the call arrives, and a late move
// would leave the window manager in move mode, swallowing the next click.
void start_dragging(const view_state &view) {
  const recorded_press &press = view.last_press;
  GdkWindow *surface = gtk_widget_get_window(GTK_WIDGET(view.window));
  if (!surface || press.button == 0)
    return;
  GdkSeat *seat = gdk_display_get_default_seat(gdk_window_get_display(surface));
  GdkModifierType mask{};
  gdk_window_get_device_position(surface, gdk_seat_get_pointer(seat), nullptr, nullptr, &mask);
  const auto held = static_cast<GdkModifierType>(GDK_BUTTON1_MASK << (press.button - 1));
  if (!(mask & held))
    return;
  gtk_window_begin_move_drag(view.window, static_cast<gint>(press.button), press.root_x,
                             press.root_y, press.time);
}

nlohmann::json size_of(int width, int height) { return {{"width", width}, {"height", height}}; }
nlohmann::json position_of(int x, int y) { return {{"x", x}, {"y", y}}; }

bool run_query(const view_state &view, std::string_view op, responder &reply) {
  GtkWindow *window = view.window;
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window));
  if (op == "is_maximized") {
    reply.resolve(is_maximized(window));
  } else if (op == "is_minimized") {
    reply.resolve(has_state(window, GDK_WINDOW_STATE_ICONIFIED));
  } else if (op == "is_fullscreen") {
    reply.resolve(has_state(window, GDK_WINDOW_STATE_FULLSCREEN));
  } else if (op == "is_focused") {
    reply.resolve(static_cast<bool>(gtk_window_is_active(window)));
  } else if (op == "is_decorated") {
    reply.resolve(static_cast<bool>(gtk_window_get_decorated(window)));
  } else if (op == "is_resizable") {
    reply.resolve(static_cast<bool>(gtk_window_get_resizable(window)));
  } else if (op == "is_visible") {
    reply.resolve(static_cast<bool>(gtk_widget_is_visible(GTK_WIDGET(window))));
  } else if (op == "is_maximizable" || op == "is_minimizable" || op == "is_closable" ||
             op == "is_enabled") {
    reply.resolve(true);
  } else if (op == "is_always_on_top") {
    reply.resolve(has_state(window, GDK_WINDOW_STATE_ABOVE));
  } else if (op == "title") {
    const char *title = gtk_window_get_title(window);
    reply.resolve(title ? title : "");
  } else if (op == "scale_factor") {
    reply.resolve(scale);
  } else if (op == "inner_size" || op == "outer_size") {
    int width = 0, height = 0;
    gtk_window_get_size(window, &width, &height);
    reply.resolve(size_of(width * scale, height * scale));
  } else if (op == "inner_position" || op == "outer_position") {
    int x = 0, y = 0;
    gtk_window_get_position(window, &x, &y);
    reply.resolve(position_of(x * scale, y * scale));
  } else if (op == "get_all") {
    reply.resolve(nlohmann::json::array({view.window_label}));
  } else {
    return false;
  }
  return true;
}

} // namespace

bool run_window_operation(view_state &view, const module_call &call, responder &reply) {
  const std::string_view op = call.operation;
  if (op == "minimize") {
    gtk_window_iconify(view.window);
  } else if (op == "toggle_maximize" || op == "internal_toggle_maximize") {
    toggle_maximize(view.window);
  } else if (op == "close") {
    gtk_window_close(view.window);
  } else if (op == "start_dragging") {
    start_dragging(view);
  } else {
    return run_query(view, op, reply);
  }
  reply.resolve(nullptr);
  return true;
}

} // namespace shell::gtk
