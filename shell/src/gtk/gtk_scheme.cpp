/*
 * Answers the web view's requests for the page scheme from the runtime's asset table. Registration
 * hands WebKit the serve callback with the runtime as its data; serve gets an answer for the URI,
 * and finish turns it into a WebKit response with stream, status and headers. Failures end the
 * request with an error instead.
 */
#include "gtk_scheme.h"

#include "gtk_page_origin.h"
#include "shell/asset_response.h"

#include <libsoup/soup.h>

#include <exception>
#include <string>
#include <vector>

namespace shell::gtk {
namespace {

// Moves the body to the heap so that its buffer is handed over without a copy. The free function
// receives the vector, not the bytes, and deletes it when the last reference goes.
GBytes *bytes_from(std::vector<std::uint8_t> &&body) {
  auto *owned = new std::vector<std::uint8_t>(std::move(body));
  return g_bytes_new_with_free_func(
      owned->data(), owned->size(),
      [](gpointer data) { delete static_cast<std::vector<std::uint8_t> *>(data); }, owned);
}

void finish(WebKitURISchemeRequest *request, asset_response &&answer) {
  // The size must be read before the next line moves the body away.
  const auto size = static_cast<gint64>(answer.body.size());
  GBytes *bytes = bytes_from(std::move(answer.body));
  gobject_ptr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  g_bytes_unref(bytes); // the stream holds its own reference
  gobject_ptr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(answer.status), nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), answer.content_type.c_str());
  // The page's fetch sees only the headers in this list, the content type included.
  SoupMessageHeaders *headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto &[name, value] : answer.headers)
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  // The response takes ownership of the headers, so they are not freed here.
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void serve(WebKitURISchemeRequest *request, gpointer user_data) {
  const auto &runtime = *static_cast<const app_runtime *>(user_data);
  // Exceptions must not pass through WebKit's C frames. Since finish completes the request as its
  // last step, one caught here still has a request to end.
  try {
    finish(request, answer_asset_request(webkit_uri_scheme_request_get_uri(request), k_page_origin,
                                         runtime.context.assets));
  } catch (const std::exception &failure) {
    gerror_ptr error(g_error_new(G_IO_ERROR, G_IO_ERROR_FAILED, "%s", failure.what()));
    webkit_uri_scheme_request_finish_error(request, error.get());
  }
}

} // namespace

// WebKit keeps the bare pointer to the runtime with no destroy callback, so the runtime must stay
// at its address for as long as requests can arrive.
void register_page_scheme(app_runtime &runtime) {
  const std::string scheme(k_page_scheme);
  webkit_web_context_register_uri_scheme(runtime.web_context.get(), scheme.c_str(), serve, &runtime,
                                         nullptr);
  WebKitSecurityManager *security =
      webkit_web_context_get_security_manager(runtime.web_context.get());
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

} // namespace shell::gtk
