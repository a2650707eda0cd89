#include "gtk_bridge.h"

#include "bridge_dispatch.h"
#include "bridge_message.h"
#include "gtk_modules.h"
#include "gtk_page_origin.h"
#include "page_event.h"
#include "shell/page_scripts.h"

#include <exception>
#include <optional>
#include <string>

namespace shell::gtk {
namespace {

constexpr const char *k_handler_name = "skiff";

// scheme://host[:port] of the page the view shows, as the engine reports it.
std::string origin_of(WebKitWebView *web_view) {
  const char *uri = webkit_web_view_get_uri(web_view);
  if (!uri)
    return {};
  GUri *parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
  if (!parsed)
    return {};
  const char *host = g_uri_get_host(parsed);
  const int port = g_uri_get_port(parsed);
  gchar_ptr origin(
      port == -1 ? g_strdup_printf("%s://%s", g_uri_get_scheme(parsed), host ? host : "")
                 : g_strdup_printf("%s://%s:%d", g_uri_get_scheme(parsed), host ? host : "", port));
  g_uri_unref(parsed);
  return origin.get();
}

void send_reply(WebKitScriptMessageReply *reply, JSCContext *js, std::optional<std::int64_t> id,
                bool ok, const nlohmann::json &payload) {
  const std::string text = encode_bridge_reply(id, ok, payload);
  gobject_ptr<JSCValue> value(jsc_value_new_string(js, text.c_str()));
  webkit_script_message_reply_return_value(reply, value.get());
}

gboolean on_bridge_message(WebKitUserContentManager *, JSCValue *message,
                           WebKitScriptMessageReply *reply, gpointer user_data) {
  auto &view = *static_cast<view_state *>(user_data);
  JSCContext *js = jsc_value_get_context(message);
  try {
    if (!jsc_value_is_string(message)) {
      send_reply(reply, js, std::nullopt, false, "bridge messages must be JSON text");
      return TRUE;
    }
    gchar_ptr text(jsc_value_to_string(message));
    auto parsed = parse_bridge_message(text.get());
    if (auto *bad = std::get_if<bridge_message_error>(&parsed)) {
      send_reply(reply, js, bad->id, false, bad->message);
      return TRUE;
    }
    const auto &request = std::get<bridge_request>(parsed);

    const std::string origin = origin_of(view.web_view);
    const call_site site{origin, origin == k_page_origin, view.window_label, view.webview_label};

    webkit_script_message_reply_ref(reply);
    g_object_ref(js);
    responder answer([reply, js, id = request.id](bool ok, nlohmann::json payload) {
      send_reply(reply, js, id, ok, payload);
      webkit_script_message_reply_unref(reply);
      g_object_unref(js);
    });
    const module_router modules = [&view](std::string_view module, const module_call &call,
                                          responder &module_reply) {
      return run_module(view, module, call, module_reply);
    };
    const bridge_targets targets{view.runtime->context.permissions, view.runtime->commands,
                                 modules};
    dispatch_bridge_call(request, site, targets, answer);
  } catch (const std::exception &failure) {
    send_reply(reply, js, std::nullopt, false, std::string("bridge failure: ") + failure.what());
  }
  return TRUE;
}

void add_script(WebKitUserContentManager *manager, const std::string &source) {
  WebKitUserScript *script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

} // namespace

void send_page_event(const view_state &view, std::string_view operation, std::string_view event,
                     const nlohmann::json &detail) {
  const std::string origin = origin_of(view.web_view);
  const call_site site{origin, origin == k_page_origin, view.window_label, view.webview_label};
  if (view.runtime->context.permissions.check(operation, site))
    return;
  const std::string script = page_event_script(event, detail);
  webkit_web_view_evaluate_javascript(view.web_view, script.c_str(), -1, nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
}

WebKitUserContentManager *make_bridge_content_manager(view_state &view) {
  WebKitUserContentManager *manager = webkit_user_content_manager_new();
  // The handler must be connected before it is registered, or the first messages are lost.
  g_signal_connect(manager, "script-message-with-reply-received::skiff",
                   G_CALLBACK(on_bridge_message), &view);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, k_handler_name,
                                                                         nullptr);
  const app_runtime &runtime = *view.runtime;
  if (runtime.context.config.global_bridge) {
    add_script(manager, runtime.bridge_script);
    add_script(manager, std::string(scripts::drag_region_js));
    for (const auto &extension : runtime.plugins)
      for (std::string_view script : extension->page_scripts())
        add_script(manager, std::string(script));
  }
  return manager;
}

} // namespace shell::gtk
