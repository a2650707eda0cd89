// The baseline for start-up and memory: a plain GTK 3 window of the same size holding one
// WebKitGTK 4.1 web view, loading the URL it is given. With default settings, or with --tuned the
// engine settings Horalo makes (no GPU compositing, the smallest cache model, no JIT), so that the
// cost of Horalo's own code can be told apart from the cost of those settings.
//   bare_webview [--tuned] URL
#include <gtk/gtk.h>
#include <string.h>
#include <webkit2/webkit2.h>

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  const gboolean tuned = argc == 3 && strcmp(argv[1], "--tuned") == 0;
  if (argc != 2 && !tuned) {
    g_printerr("usage: bare_webview [--tuned] URL\n");
    return 2;
  }
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 700);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  GtkWidget *view = webkit_web_view_new();
  if (tuned) {
    g_setenv("JSC_useJIT", "false", FALSE);
    webkit_settings_set_hardware_acceleration_policy(
        webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
        WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_web_context_set_cache_model(webkit_web_view_get_context(WEBKIT_WEB_VIEW(view)),
                                       WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  }
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[argc - 1]);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
