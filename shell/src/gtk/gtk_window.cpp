#include "gtk_window.h"

#include "gtk_page_origin.h"
#include "gtk_resize_edges.h"
#include "gtk_web_view.h"

#include <string>

namespace shell::gtk {
namespace {

void on_destroy(GtkWidget *, gpointer user_data) {
  auto &runtime = *static_cast<app_runtime *>(user_data);
  if (--runtime.open_windows == 0 && runtime.loop_running)
    gtk_main_quit();
}

// "index.html" opens the origin's root; any other application path is joined to the origin.
std::string first_address(std::string_view app_path) {
  std::string address(k_page_origin);
  address += '/';
  if (app_path != "index.html")
    address += app_path;
  return address;
}

} // namespace

GtkWindow *make_window(app_runtime &runtime, const window_config &config) {
  GtkWindow *window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  const std::string title(config.title);
  gtk_window_set_title(window, title.c_str());
  gtk_window_set_default_size(window, config.width, config.height);
  gtk_window_set_decorated(window, config.decorations);
  gtk_window_set_resizable(window, config.resizable);
  gtk_window_set_deletable(window, config.closable);
  gtk_window_set_keep_above(window, config.always_on_top);
  gtk_window_set_skip_taskbar_hint(window, config.skip_taskbar);
  gtk_window_set_accept_focus(window, config.focus);
  if (config.center)
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  if (config.maximized)
    gtk_window_maximize(window);
  if (config.fullscreen)
    gtk_window_fullscreen(window);
  ++runtime.open_windows;
  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), &runtime);
  return window;
}

void fill_window(GtkWindow *window, const window_config &config, WebKitWebView *web_view) {
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(web_view));
  if (!config.decorations && config.resizable)
    add_resize_edges(window, GTK_WIDGET(web_view));
}

result<GtkWindow *> open_window(app_runtime &runtime, const window_config &config) {
  GtkWindow *window = make_window(runtime, config);
  WebKitWebView *web_view = make_web_view(runtime, config, window, false);
  if (!web_view) {
    gtk_widget_destroy(GTK_WIDGET(window));
    return error{"the web view could not be created"};
  }
  fill_window(window, config, web_view);
  webkit_web_view_load_uri(web_view, first_address(config.url).c_str());
  if (config.visible)
    gtk_widget_show_all(GTK_WIDGET(window));
  return window;
}

} // namespace shell::gtk
