#include "shell/gio_handles.h"
#include "gtk_modules.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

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
  // GDK reports "held" only for buttons 1 to 5; others (mice send up to 255) cannot be checked.
  if (!surface || press.button < 1 || press.button > 5)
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

nlohmann::json describe(GdkMonitor *monitor) {
  if (!monitor)
    return nullptr;
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  const char *model = gdk_monitor_get_model(monitor);
  return {{"name", model ? model : ""},
          {"position", position_of(area.x * scale, area.y * scale)},
          {"size", size_of(area.width * scale, area.height * scale)},
          {"scale_factor", scale}};
}

// A coordinate from the page: any number that fits a screen position, or nothing.
std::optional<int> coordinate_arg(const nlohmann::json &args, const char *name) {
  const auto found = args.find(name);
  if (found == args.end() || !found->is_number())
    return std::nullopt;
  const double value = found->get<double>();
  if (!std::isfinite(value) || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(value);
}

std::optional<std::pair<int, int>> point_arg(const nlohmann::json &args) {
  const auto x = coordinate_arg(args, "x"), y = coordinate_arg(args, "y");
  if (!x || !y)
    return std::nullopt;
  return std::pair{*x, *y};
}

// A desktop theme named like "Adwaita-dark" is dark even when the application asks for nothing.
bool prefers_dark() {
  gboolean dark = FALSE;
  gchar *raw_name = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark,
               "gtk-theme-name", &raw_name, nullptr);
  const gchar_ptr name(raw_name);
  const std::string_view theme = name ? name.get() : "";
  return dark || theme.ends_with("-dark") || theme.ends_with("-Dark");
}

bool run_monitor_query(const view_state &view, std::string_view op, const nlohmann::json &args,
                       responder &reply) {
  GdkDisplay *display = gtk_widget_get_display(GTK_WIDGET(view.window));
  if (op == "current_monitor") {
    GdkWindow *surface = gtk_widget_get_window(GTK_WIDGET(view.window));
    reply.resolve(
        describe(surface ? gdk_display_get_monitor_at_window(display, surface) : nullptr));
  } else if (op == "primary_monitor") {
    reply.resolve(describe(gdk_display_get_primary_monitor(display)));
  } else if (op == "available_monitors") {
    nlohmann::json monitors = nlohmann::json::array();
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i)
      monitors.push_back(describe(gdk_display_get_monitor(display, i)));
    reply.resolve(std::move(monitors));
  } else if (op == "monitor_from_point") {
    // Positions here are physical pixels, as the monitors' own; GDK works in logical ones.
    const auto point = point_arg(args);
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(view.window));
    if (!point)
      reply.reject("monitor_from_point needs numeric `x` and `y`");
    else
      reply.resolve(describe(
          gdk_display_get_monitor_at_point(display, point->first / scale, point->second / scale)));
  } else if (op == "cursor_position") {
    int x = 0, y = 0;
    gdk_device_get_position(gdk_seat_get_pointer(gdk_display_get_default_seat(display)), nullptr,
                            &x, &y);
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(view.window));
    reply.resolve(position_of(x * scale, y * scale));
  } else if (op == "theme") {
    reply.resolve(prefers_dark() ? "dark" : "light");
  } else {
    return false;
  }
  return true;
}

bool run_query(const view_state &view, std::string_view op, const nlohmann::json &args,
               responder &reply) {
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
    return run_monitor_query(view, op, args, reply);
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
    return run_query(view, op, call.args, reply);
  }
  reply.resolve(nullptr);
  return true;
}

} // namespace shell::gtk
