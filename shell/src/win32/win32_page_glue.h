#pragma once

#include "bridge_dispatch.h"
#include "shell/asset_provider.h"

#include <WebView2.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What the web view's events do, each written against the engine's interfaces alone, so the
// window can wire them to a real web view and the tests to their own implementation of them.
namespace shell::win32 {

// Answers a request under our origin from the asset table, with the same status, type, headers
// and body the Linux backend gives it. An HTML document also carries the content security policy
// (empty for none), which WebKitGTK takes as the view's default policy instead.
HRESULT serve_page_request(ICoreWebView2Environment *environment,
                           ICoreWebView2WebResourceRequestedEventArgs *request,
                           std::string_view page_origin, const asset_provider &assets,
                           std::string_view content_policy);

// Lets the top document or a frame go to an address on our origin only.
HRESULT refuse_foreign_navigation(ICoreWebView2NavigationStartingEventArgs *navigation,
                                  std::string_view page_origin);

// No second web view ever opens: the address goes to `open` (the opener, which checks it).
HRESULT hand_new_window_to_opener(ICoreWebView2NewWindowRequestedEventArgs *request,
                                  const std::function<void(const std::string &)> &open);

// What the shell knows about the document a web message came from.
struct message_context {
  std::string_view page_origin;
  std::string_view page_key;
  bool load_failed = false; // the current document failed to load after it began to show
  std::string_view window_label;
  std::string_view webview_label;
};

// Reads one bridge call and answers it exactly once through `post` (the web view's
// PostWebMessageAsString). A message from any document but ours is refused unanswered: the
// answer would go to the document the view shows now, which is not the sender's.
HRESULT receive_web_message(ICoreWebView2WebMessageReceivedEventArgs *message,
                            const message_context &context, const bridge_targets &targets,
                            const std::function<void(const std::string &)> &post);

// The script that tells the view's document of a change, or nothing when that document is not
// our page (another address, or a load that failed) or its grants do not cover the event.
std::optional<std::string> page_event_for(std::string_view view_source, const message_context &view,
                                          const permission_authority &permissions,
                                          std::string_view operation, const nlohmann::json &detail);

} // namespace shell::win32
