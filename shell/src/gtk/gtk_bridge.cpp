#include "gtk_bridge.h"

#include "bridge_dispatch.h"
#include "bridge_message.h"
#include "caller_identity.h"
#include "gtk_modules.h"
#include "gtk_page_origin.h"
#include "page_event.h"
#include "shell/page_scripts.h"

#include <cinttypes>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

namespace shell::gtk {
namespace {

constexpr const char *k_handler_name = "skiff";

// Carries one call's answer to the engine's reply handle. When to answer is the responder's
// business; this only makes sure that whatever it hands over reaches the page as a reply.
class engine_reply {
public:
  engine_reply(WebKitScriptMessageReply *reply, JSCContext *js) noexcept
      : m_reply(reply), m_js(js) {}

  void set_id(std::int64_t id) noexcept { m_id = id; }

  // When the reply cannot be encoded (memory is short), a fixed error goes instead.
  void send(bool ok, const nlohmann::json &payload) noexcept {
    try {
      const std::string text = encode_bridge_reply(m_id, ok, payload);
      return_text(text.c_str());
    } catch (...) {
      send_fixed("the reply could not be sent");
    }
  }

  // Built on the stack, so it goes even when nothing can be allocated.
  void send_fixed(const char *text) noexcept {
    char reply[128];
    if (m_id)
      std::snprintf(reply, sizeof reply, "{\"id\":%" PRId64 ",\"ok\":false,\"error\":\"%s\"}",
                    *m_id, text);
    else
      std::snprintf(reply, sizeof reply, "{\"id\":null,\"ok\":false,\"error\":\"%s\"}", text);
    return_text(reply);
  }

private:
  void return_text(const char *text) noexcept {
    gobject_ptr<JSCValue> value(jsc_value_new_string(m_js, text));
    webkit_script_message_reply_return_value(m_reply, value.get());
  }

  WebKitScriptMessageReply *m_reply;
  JSCContext *m_js;
  std::optional<std::int64_t> m_id;
};

void answer_call(view_state &view, const bridge_request &request, responder &answer) {
  const char *uri = webkit_web_view_get_uri(view.web_view);
  const caller_report caller{
      .view_uri = uri ? uri : "",
      .key = request.key,
      .page_key = view.runtime->page_key,
      .load_failed = view.load_failed,
  };
  const call_site site{origin_of_uri(caller.view_uri), is_our_document(caller, k_page_origin),
                       view.window_label, view.webview_label};
  const module_router modules = [&view](std::string_view module, const module_call &call,
                                        responder &module_reply) {
    return run_module(view, module, call, module_reply);
  };
  const bridge_targets targets{view.runtime->context.permissions, view.runtime->commands, modules};
  dispatch_bridge_call(request, site, targets, answer);
}

void read_and_answer(view_state &view, JSCValue *message, engine_reply &channel,
                     responder &answer) {
  if (!jsc_value_is_string(message)) {
    answer.reject("bridge messages must be JSON text");
    return;
  }
  gchar_ptr text(jsc_value_to_string(message));
  auto parsed = parse_bridge_message(text.get());
  if (auto *bad = std::get_if<bridge_message_error>(&parsed)) {
    if (bad->id)
      channel.set_id(*bad->id);
    answer.reject(std::move(bad->message));
    return;
  }
  const auto &request = std::get<bridge_request>(parsed);
  channel.set_id(request.id);
  answer_call(view, request, answer);
}

// Every call is answered before the handler returns; the responder decides which answer goes.
gboolean on_bridge_message(WebKitUserContentManager *, JSCValue *message,
                           WebKitScriptMessageReply *reply, gpointer user_data) {
  auto &view = *static_cast<view_state *>(user_data);
  engine_reply channel(reply, jsc_value_get_context(message));
  std::optional<responder> answer;
  try {
    answer.emplace(
        [&channel](bool ok, const nlohmann::json &payload) { channel.send(ok, payload); });
  } catch (...) {
    channel.send_fixed("the reply could not be sent");
    return TRUE;
  }
  try {
    read_and_answer(view, message, channel, *answer);
  } catch (const std::exception &failure) {
    // A call that has had its answer keeps it; any other gets this one, or the responder's own
    // when even this text cannot be made.
    try {
      answer->reject(failure.what());
    } catch (...) {
    }
  } catch (...) {
    // Nothing to tell the page beyond the responder's own rejection when it goes.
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
  const char *uri = webkit_web_view_get_uri(view.web_view);
  const std::string_view address = uri ? uri : "";
  // An event goes only into our own document, never into whatever replaced it after a failed load.
  const call_site site{origin_of_uri(address),
                       shows_our_page(address, view.load_failed, k_page_origin), view.window_label,
                       view.webview_label};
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
  // Only the top frame gets the bridge and with it the page key; a subframe can still reach the
  // message handler, but its calls carry no key.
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
