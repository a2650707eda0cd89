#include "gtk_resize_edges.h"

#include <array>
#include <optional>

namespace shell::gtk {
namespace {

// The rim lies over the page, so it is kept thin: a page's scroll bar along the right edge stays
// within reach. Corners reach further along each side, so they are easy to hit from either edge.
constexpr int k_border = 3;
constexpr int k_corner = 16;

struct edge_state {
  GtkWindow *window = nullptr;
  std::optional<GdkWindowEdge> shown;
  std::array<GdkCursor *, 8> cursors{};

  ~edge_state() {
    for (GdkCursor *cursor : cursors)
      if (cursor)
        g_object_unref(cursor);
  }
};

std::optional<GdkWindowEdge> edge_at(double x, double y, int width, int height) {
  const bool left = x < k_border, right = x >= width - k_border;
  const bool top = y < k_border, bottom = y >= height - k_border;
  const bool near_left = x < k_corner, near_right = x >= width - k_corner;
  const bool near_top = y < k_corner, near_bottom = y >= height - k_corner;
  if ((top && near_left) || (left && near_top))
    return GDK_WINDOW_EDGE_NORTH_WEST;
  if ((top && near_right) || (right && near_top))
    return GDK_WINDOW_EDGE_NORTH_EAST;
  if ((bottom && near_left) || (left && near_bottom))
    return GDK_WINDOW_EDGE_SOUTH_WEST;
  if ((bottom && near_right) || (right && near_bottom))
    return GDK_WINDOW_EDGE_SOUTH_EAST;
  if (top)
    return GDK_WINDOW_EDGE_NORTH;
  if (bottom)
    return GDK_WINDOW_EDGE_SOUTH;
  if (left)
    return GDK_WINDOW_EDGE_WEST;
  if (right)
    return GDK_WINDOW_EDGE_EAST;
  return std::nullopt;
}

const char *cursor_name(GdkWindowEdge edge) {
  switch (edge) {
  case GDK_WINDOW_EDGE_NORTH_WEST:
    return "nw-resize";
  case GDK_WINDOW_EDGE_NORTH:
    return "n-resize";
  case GDK_WINDOW_EDGE_NORTH_EAST:
    return "ne-resize";
  case GDK_WINDOW_EDGE_WEST:
    return "w-resize";
  case GDK_WINDOW_EDGE_EAST:
    return "e-resize";
  case GDK_WINDOW_EDGE_SOUTH_WEST:
    return "sw-resize";
  case GDK_WINDOW_EDGE_SOUTH:
    return "s-resize";
  case GDK_WINDOW_EDGE_SOUTH_EAST:
    return "se-resize";
  }
  return "default";
}

bool can_resize(GtkWindow *window) {
  if (!gtk_window_get_resizable(window) || gtk_window_get_decorated(window))
    return false;
  GdkWindow *toplevel = gtk_widget_get_window(GTK_WIDGET(window));
  if (!toplevel)
    return false;
  const GdkWindowState state = gdk_window_get_state(toplevel);
  return (state &
          (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_TILED)) == 0;
}

std::optional<GdkWindowEdge> edge_under(GtkWidget *content, edge_state &state, double x, double y) {
  if (!can_resize(state.window))
    return std::nullopt;
  return edge_at(x, y, gtk_widget_get_allocated_width(content),
                 gtk_widget_get_allocated_height(content));
}

void show_edge(GtkWidget *content, edge_state &state, std::optional<GdkWindowEdge> edge) {
  if (edge == state.shown)
    return;
  GdkWindow *surface = gtk_widget_get_window(content);
  if (!surface)
    return;
  state.shown = edge;
  GdkCursor *cursor = nullptr;
  if (edge) {
    GdkCursor *&cached = state.cursors[static_cast<std::size_t>(*edge)];
    if (!cached)
      cached = gdk_cursor_new_from_name(gtk_widget_get_display(content), cursor_name(*edge));
    cursor = cached;
  }
  // Leaving the rim hands the cursor back; the page sets its own again as the pointer moves.
  gdk_window_set_cursor(surface, cursor);
}

// Runs before the web view's own handlers: motion on the rim is not the page's to see, unless a
// button is held, as in a drag that began on the page and passes over the rim.
gboolean on_motion(GtkWidget *content, GdkEventMotion *event, gpointer user_data) {
  auto &state = *static_cast<edge_state *>(user_data);
  constexpr auto k_buttons = GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK;
  const auto edge = (event->state & k_buttons) != 0
                        ? std::nullopt
                        : edge_under(content, state, event->x, event->y);
  show_edge(content, state, edge);
  return edge ? TRUE : FALSE;
}

gboolean on_press(GtkWidget *content, GdkEventButton *event, gpointer user_data) {
  auto &state = *static_cast<edge_state *>(user_data);
  if (event->button != GDK_BUTTON_PRIMARY || event->type != GDK_BUTTON_PRESS)
    return FALSE;
  const auto edge = edge_under(content, state, event->x, event->y);
  if (!edge)
    return FALSE;
  gtk_window_begin_resize_drag(state.window, *edge, static_cast<gint>(event->button),
                               static_cast<gint>(event->x_root), static_cast<gint>(event->y_root),
                               event->time);
  return TRUE;
}

} // namespace

void add_resize_edges(GtkWindow *window, GtkWidget *content) {
  auto *state = new edge_state{window, std::nullopt, {}};
  g_object_set_data_full(G_OBJECT(content), "shell-resize-edges", state,
                         [](gpointer data) { delete static_cast<edge_state *>(data); });
  gtk_widget_add_events(content, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK);
  g_signal_connect(content, "motion-notify-event", G_CALLBACK(on_motion), state);
  g_signal_connect(content, "button-press-event", G_CALLBACK(on_press), state);
}

} // namespace shell::gtk
