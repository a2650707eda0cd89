#include "gtk_web_view.h"

#include "caller_identity.h"
#include "content_policy.h"
#include "gtk_bridge.h"
#include "gtk_page_origin.h"
#include "request_path.h"

#include <string>
#include <string_view>
#include <vector>

namespace shell::gtk {
namespace {

// Only our own pages may load, in the top frame or any subframe: bridge messages carry no frame,
// so a foreign frame could otherwise speak with the top page's rights.
gboolean on_decide_policy(WebKitWebView *, WebKitPolicyDecision *decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
    return FALSE;
  auto *navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction *action =
      webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char *uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      is_page_address(uri ? uri : "", k_page_origin)) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

// WebKit would show its own page for a failed load at the failing address, our origin included,
// with text taken from that address. Nothing takes its place: a load that failed before it showed
// leaves the page as it was, and one that failed later leaves a document the bridge refuses.
gboolean on_load_failed(WebKitWebView *, WebKitLoadEvent event, gchar *, GError *,
                        gpointer user_data) {
  if (event == WEBKIT_LOAD_COMMITTED)
    static_cast<view_state *>(user_data)->load_failed = true;
  return TRUE;
}

void on_load_changed(WebKitWebView *, WebKitLoadEvent event, gpointer user_data) {
  auto &view = *static_cast<view_state *>(user_data);
  if (event == WEBKIT_LOAD_COMMITTED) {
    view.load_failed = false;
    view.hears_launcher_requests = false;
  }
}

gboolean on_button_press(GtkWidget *, GdkEventButton *event, gpointer user_data) {
  auto &view = *static_cast<view_state *>(user_data);
  view.last_press = {event->button, static_cast<gint>(event->x_root),
                     static_cast<gint>(event->y_root), event->time};
  return FALSE;
}

// The page asked to close (window.close(), or the automation session ending).
void on_close(WebKitWebView *, gpointer user_data) {
  gtk_window_close(static_cast<view_state *>(user_data)->window);
}

WebKitSettings *make_settings(const window_config &config) {
  WebKitSettings *settings = webkit_settings_new();
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, config.devtools);
  webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
  // A single page of text needs no GPU compositing; without it the web process is far smaller.
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  return settings;
}

} // namespace

WebKitWebView *make_web_view(app_runtime &runtime, const window_config &config, GtkWindow *window,
                             bool controlled_by_automation) {
  auto *view = new view_state{
      &runtime, window, nullptr, std::string(config.label), std::string(config.label), {}};
  gobject_ptr<WebKitUserContentManager> content(make_bridge_content_manager(*view));
  gobject_ptr<WebKitSettings> settings(make_settings(config));
  // The policy applies to every document the view shows, as if each came with it as a header.
  const std::string policy =
      policy_with_script_hashes(runtime.context.config.security.content_security_policy,
                                runtime.context.assets.hashes_for_page(asset_key_of(config.url)));
  auto *web_view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", runtime.web_context.get(), "user-content-manager",
      content.get(), "settings", settings.get(), "is-controlled-by-automation",
      controlled_by_automation, "default-content-security-policy",
      policy.empty() ? nullptr : policy.c_str(), nullptr));
  view->web_view = web_view;
  runtime.views.push_back(view);
  g_object_set_data_full(G_OBJECT(web_view), "shell-view-state", view, [](gpointer data) {
    auto *state = static_cast<view_state *>(data);
    std::erase(state->runtime->views, state);
    delete state;
  });
  g_signal_connect(web_view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(web_view, "load-failed", G_CALLBACK(on_load_failed), view);
  g_signal_connect(web_view, "load-changed", G_CALLBACK(on_load_changed), view);
  g_signal_connect(web_view, "button-press-event", G_CALLBACK(on_button_press), view);
  g_signal_connect(web_view, "close", G_CALLBACK(on_close), view);
  return web_view;
}

} // namespace shell::gtk
