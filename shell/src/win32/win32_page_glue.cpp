/*
 * Holds the work behind the web view's events: serving page requests, limiting navigation,
 * redirecting new windows, receiving bridge messages and building event scripts. Requests,
 * navigation and messages are each judged by an address read from the event's arguments and
 * compared with the page origin. A bridge message goes further: it is parsed, given a call site
 * built from its source and keys, and dispatched with a responder that posts the reply. Nothing is
 * kept between calls; the caller passes in the page's state each time.
 */
#include "win32_page_glue.h"

#include "bridge_message.h"
#include "caller_identity.h"
#include "page_event.h"
#include "shell/asset_response.h"
#include "win32_handles.h"
#include "win32_text.h"

#include <shlwapi.h>

#include <cinttypes>
#include <cstdio>
#include <optional>

namespace shell::win32 {
namespace {

// Statuses without a case get a general phrase: 206 gives "OK" and 500 gives "Error".
const wchar_t *reason_phrase(int status) {
  switch (status) {
  case 200:
    return L"OK";
  case 400:
    return L"Bad Request";
  case 403:
    return L"Forbidden";
  case 404:
    return L"Not Found";
  case 405:
    return L"Method Not Allowed";
  default:
    return status < 400 ? L"OK" : L"Error";
  }
}

// Joins the headers with CRLF between them and none after the last. The type test is a prefix
// match, so "text/html; charset=utf-8" gets the policy too.
std::wstring header_block(const asset_response &answer, std::string_view content_policy) {
  std::string block = "Content-Type: " + answer.content_type;
  for (const auto &[name, value] : answer.headers)
    block += "\r\n" + name + ": " + value;
  if (!content_policy.empty() && answer.content_type.starts_with("text/html"))
    block += "\r\nContent-Security-Policy: " + std::string(content_policy);
  return wide(block);
}

// Encodes a reply; when even that cannot be done, a fixed text built without the heap goes.
std::string reply_text(std::optional<std::int64_t> id, bool ok, const nlohmann::json &payload) {
  try {
    return encode_bridge_reply(id, ok, payload);
  } catch (...) {
    // The longest 64-bit id takes 20 characters, which makes the text 76 long, so it fits with its
    // terminating null.
    char text[96];
    if (id)
      std::snprintf(text, sizeof text,
                    "{\"id\":%" PRId64 ",\"ok\":false,\"error\":\"the reply could not be sent\"}",
                    *id);
    else
      std::snprintf(text, sizeof text,
                    "{\"id\":null,\"ok\":false,\"error\":\"the reply could not be sent\"}");
    return text;
  }
}

} // namespace

HRESULT serve_page_request(ICoreWebView2Environment *environment,
                           ICoreWebView2WebResourceRequestedEventArgs *request,
                           std::string_view page_origin, const asset_provider &assets,
                           std::string_view content_policy) {
  com_ptr<ICoreWebView2WebResourceRequest> details;
  HRESULT status = request->get_Request(details.put());
  if (FAILED(status))
    return status;
  LPWSTR raw_uri = nullptr;
  status = details->get_Uri(&raw_uri);
  co_text uri(raw_uri);
  if (FAILED(status))
    return status;
  asset_response answer = answer_asset_request(narrow(uri.get()), page_origin, assets);
  // SHCreateMemStream copies the bytes and returns a reference the caller already owns, so adopt
  // takes it over without adding another.
  auto stream = com_ptr<IStream>::adopt(
      SHCreateMemStream(answer.body.data(), static_cast<UINT>(answer.body.size())));
  if (!stream)
    return E_OUTOFMEMORY;
  com_ptr<ICoreWebView2WebResourceResponse> response;
  status = environment->CreateWebResourceResponse(
      stream.get(), answer.status, reason_phrase(answer.status),
      header_block(answer, content_policy).c_str(), response.put());
  if (FAILED(status))
    return status;
  return request->put_Response(response.get());
}

HRESULT refuse_foreign_navigation(ICoreWebView2NavigationStartingEventArgs *navigation,
                                  std::string_view page_origin) {
  LPWSTR raw_uri = nullptr;
  const HRESULT status = navigation->get_Uri(&raw_uri);
  co_text uri(raw_uri);
  // An address that cannot be read is cancelled like a foreign one.
  if (FAILED(status) || !is_page_address(narrow(uri.get()), page_origin))
    return navigation->put_Cancel(TRUE);
  return S_OK;
}

HRESULT hand_new_window_to_opener(ICoreWebView2NewWindowRequestedEventArgs *request,
                                  const std::function<void(const std::string &)> &open) {
  // Marked as handled before the address is read, so the engine opens no window of its own even
  // when reading it fails.
  const HRESULT status = request->put_Handled(TRUE);
  if (FAILED(status))
    return status;
  LPWSTR raw_uri = nullptr;
  if (SUCCEEDED(request->get_Uri(&raw_uri))) {
    co_text uri(raw_uri);
    open(narrow(uri.get()));
  }
  return S_OK;
}

HRESULT receive_web_message(ICoreWebView2WebMessageReceivedEventArgs *message,
                            const message_context &context, const bridge_targets &targets,
                            const std::function<void(const std::string &)> &post) {
  LPWSTR raw_source = nullptr;
  HRESULT status = message->get_Source(&raw_source);
  co_text source_text(raw_source);
  if (FAILED(status))
    return status;
  const std::string source = narrow(source_text.get());
  if (!shows_our_page(source, context.load_failed, context.page_origin))
    return S_OK;

  // Stays empty until the message is parsed; a reply sent before then carries a null id.
  std::optional<std::int64_t> id;
  // Captures the id by reference, so a reply uses whatever id is known when it is sent. The
  // references also tie the callback to this call: it must not run after the function returns.
  // Since it is noexcept, an exception from post has to be swallowed here or it would end the
  // process.
  responder answer([&id, &post](bool ok, const nlohmann::json &payload) noexcept {
    try {
      post(reply_text(id, ok, payload));
    } catch (...) {
    }
  });
  try {
    LPWSTR raw_text = nullptr;
    const HRESULT read = message->TryGetWebMessageAsString(&raw_text);
    co_text text(raw_text);
    if (FAILED(read) || !text) {
      answer.reject("bridge messages must be JSON text");
      return S_OK;
    }
    auto parsed = parse_bridge_message(narrow(text.get()));
    // A malformed message may still have yielded an id, which lets the page match the error to its
    // call.
    if (auto *bad = std::get_if<bridge_message_error>(&parsed)) {
      id = bad->id;
      answer.reject(std::move(bad->message));
      return S_OK;
    }
    const auto &request = std::get<bridge_request>(parsed);
    id = request.id;
    const caller_report caller{
        .view_uri = source,
        .key = request.key,
        .page_key = context.page_key,
        .load_failed = context.load_failed,
    };
    // The origin comes from the source the engine reports, not from the message; the key inside
    // the message only feeds the is_our_document test.
    const call_site site{origin_of_uri(source), is_our_document(caller, context.page_origin),
                         context.window_label, context.webview_label};
    dispatch_bridge_call(request, site, targets, answer);
  } catch (const std::exception &failure) {
    // Rejecting can itself throw, for instance when memory runs out, and no exception may leave
    // through the engine's callback.
    try {
      answer.reject(failure.what());
    } catch (...) {
    }
  } catch (...) {
  }
  // Once the source is accepted, failures are answered over the bridge, not through the HRESULT.
  return S_OK;
}

std::optional<std::string> page_event_for(std::string_view view_source, const message_context &view,
                                          const permission_authority &permissions,
                                          std::string_view operation,
                                          const nlohmann::json &detail) {
  const call_site site{origin_of_uri(view_source),
                       shows_our_page(view_source, view.load_failed, view.page_origin),
                       view.window_label, view.webview_label};
  // A value from check means refusal, so the script is built only when it returns none.
  if (permissions.check(operation, site))
    return std::nullopt;
  return page_event_script(operation, detail);
}

} // namespace shell::win32
