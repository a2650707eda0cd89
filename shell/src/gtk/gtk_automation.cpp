#include "gtk_automation.h"

#include "gtk_web_view.h"
#include "gtk_window.h"

#include <cstdlib>
#include <string>

namespace shell::gtk {

#ifdef SHELL_WITH_AUTOMATION

namespace {

WebKitWebView *on_create_web_view(WebKitAutomationSession *, gpointer user_data) {
  auto &runtime = *static_cast<app_runtime *>(user_data);
  const window_config &config = runtime.context.config.windows.front();
  GtkWindow *window = make_window(runtime, config);
  WebKitWebView *web_view = make_web_view(runtime, config, window, true);
  fill_window(window, config, web_view);
  gtk_widget_show_all(GTK_WIDGET(window));
  return web_view;
}

void on_automation_started(WebKitWebContext *, WebKitAutomationSession *session,
                           gpointer user_data) {
  auto &runtime = *static_cast<app_runtime *>(user_data);
  WebKitApplicationInfo *info = webkit_application_info_new();
  const std::string name(runtime.context.config.id.product_name);
  webkit_application_info_set_name(info, name.c_str());
  const auto &v = runtime.context.package.version;
  webkit_application_info_set_version(info, static_cast<guint64>(v.major),
                                      static_cast<guint64>(v.minor), static_cast<guint64>(v.patch));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), &runtime);
}

} // namespace

bool automation_requested() { return std::getenv("WEBKIT_INSPECTOR_SERVER") != nullptr; }

const char *local_time_link_for_tests() {
  const char *path = std::getenv("SKIFF_TEST_LOCALTIME");
  return automation_requested() && path && *path ? path : nullptr;
}

void allow_automation(app_runtime &runtime) {
  if (!automation_requested())
    return;
  webkit_web_context_set_automation_allowed(runtime.web_context.get(), TRUE);
  g_signal_connect(runtime.web_context.get(), "automation-started",
                   G_CALLBACK(on_automation_started), &runtime);
}

#else

bool automation_requested() { return false; }
const char *local_time_link_for_tests() { return nullptr; }
void allow_automation(app_runtime &) {}

#endif

} // namespace shell::gtk
