/*
 * Lets tests drive the page glue without a browser. A test makes the argument object of one event
 * with an address or a message, passes it to the glue and then reads the object's public fields.
 * For a page request the glue takes the request from the arguments, has the environment build a
 * response and sets it on the arguments, where given() finds it. Text leaves the getters as a copy
 * the caller must free, and the body stream is read into bytes when the response is made. Calls
 * that the double does not model return E_NOTIMPL, so glue that starts to need one sees a failure.
 */
#pragma once

// A stand-in for the parts of WebView2 that the shell's page glue talks to: each class implements
// one interface of the SDK's own header and records what the glue did with it.

#include "win32_com_object.h"
#include "win32_handles.h"
#include "win32_text.h"

#include <WebView2.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace web_view_double {

using shell::win32::com_object;
using shell::win32::com_ptr;

// Text handed out by a COM getter: the caller frees it with CoTaskMemFree.
inline HRESULT give_text(const std::string &text, LPWSTR *out) {
  const std::wstring wide = shell::win32::wide(text);
  // One character more for the terminating zero, counted in bytes: "GET" takes (3 + 1) * 2 = 8, as
  // wchar_t has two bytes on Windows.
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  *out = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  // The size includes the zero, which c_str() guarantees behind the text.
  std::memcpy(*out, wide.c_str(), bytes);
  return S_OK;
}

// Copies a whole stream, or gives no bytes for a null one. It rewinds first, because whoever
// filled the stream may have left the position at its end. The loop ends at a read that fails or
// brings nothing: 5000 bytes come as 4096, then 904, then 0.
inline std::vector<std::uint8_t> read_all(IStream *stream) {
  std::vector<std::uint8_t> bytes;
  if (!stream)
    return bytes;
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  std::uint8_t chunk[4096];
  ULONG got = 0;
  while (SUCCEEDED(stream->Read(chunk, sizeof chunk, &got)) && got > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  return bytes;
}

// Holds what the glue passed when it made the response, as plain values a test can compare. The
// body is copied in the constructor, so the stream need not outlive that call.
class response final : public com_object<ICoreWebView2WebResourceResponse> {
public:
  response(IStream *content, int code, std::string phrase, std::string block)
      : com_object(IID_ICoreWebView2WebResourceResponse), body(read_all(content)), status(code),
        reason(std::move(phrase)), headers(std::move(block)) {}
  HRESULT STDMETHODCALLTYPE get_Content(IStream **) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Content(IStream *) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpResponseHeaders **) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_StatusCode(int *value) override {
    *value = status;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_StatusCode(int) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR *value) override {
    return give_text(reason, value);
  }
  HRESULT STDMETHODCALLTYPE put_ReasonPhrase(LPCWSTR) override { return E_NOTIMPL; }

  std::vector<std::uint8_t> body;
  int status;
  std::string reason;
  std::string headers; // as the glue wrote them, "Name: value" lines joined by CR LF
};

// The factory the glue gets its responses from; making responses is the one part of the interface
// it models in earnest.
class environment final : public com_object<ICoreWebView2Environment> {
public:
  environment() : com_object(IID_ICoreWebView2Environment) {}
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler *) override {
    return E_NOTIMPL;
  }
  // The new object goes to the caller, who has to release it as with any COM out parameter. Reason
  // and headers are narrowed here so that tests can compare them with ordinary strings.
  HRESULT STDMETHODCALLTYPE
  CreateWebResourceResponse(IStream *content, int status, LPCWSTR reason, LPCWSTR headers,
                            ICoreWebView2WebResourceResponse **out) override {
    *out =
        new response(content, status, shell::win32::narrow(reason), shell::win32::narrow(headers));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR *value) override {
    return give_text("0.0.0.0", value);
  }
  HRESULT STDMETHODCALLTYPE add_NewBrowserVersionAvailable(
      ICoreWebView2NewBrowserVersionAvailableEventHandler *, EventRegistrationToken *) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE remove_NewBrowserVersionAvailable(EventRegistrationToken) override {
    return E_NOTIMPL;
  }
};

// A GET request without a body; only the address varies between tests.
class request final : public com_object<ICoreWebView2WebResourceRequest> {
public:
  explicit request(std::string address)
      : com_object(IID_ICoreWebView2WebResourceRequest), uri(std::move(address)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR *value) override { return give_text(uri, value); }
  HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Method(LPWSTR *value) override { return give_text("GET", value); }
  HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR) override { return E_NOTIMPL; }
  // Success with a null stream means that the request has no body, so a caller must check the
  // pointer as well as the result.
  HRESULT STDMETHODCALLTYPE get_Content(IStream **value) override {
    *value = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Content(IStream *) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders **) override {
    return E_NOTIMPL;
  }
  std::string uri;
};

// Owns the request it hands out and keeps the response it is given, so both can still be read
// after the glue has returned.
class resource_requested final : public com_object<ICoreWebView2WebResourceRequestedEventArgs> {
public:
  explicit resource_requested(std::string uri)
      : com_object(IID_ICoreWebView2WebResourceRequestedEventArgs),
        m_request(com_ptr<request>::adopt(new request(std::move(uri)))) {}
  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest **value) override {
    *value = m_request.get();
    // A COM getter hands out a reference of its own, which the caller releases. Without this the
    // caller's release would use up the one m_request holds.
    m_request->AddRef();
    return S_OK;
  }
  // Null until a response has been set, hence the check before AddRef.
  HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse **value) override {
    *value = answer.get();
    if (*value)
      (*value)->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse *value) override {
    // Counted so that a test can tell exactly one response from none or several; the answer field
    // alone shows just the last.
    ++responses_set;
    // The argument still belongs to the caller, so the double takes a reference of its own to keep
    // the response alive once the glue lets go of its own.
    answer = com_ptr<ICoreWebView2WebResourceResponse>::share(value);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral **) override { return E_NOTIMPL; }
  // Claims a document for every address, fonts and scripts included, so what the glue answers here
  // cannot be told from the resource kind.
  HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT *value) override {
    *value = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT;
    return S_OK;
  }
  // The double's own response, the only kind the double's environment makes.
  const response *given() const { return static_cast<const response *>(answer.get()); }

  com_ptr<ICoreWebView2WebResourceResponse> answer;
  int responses_set = 0;

private:
  com_ptr<request> m_request;
};

// Records whether the glue cancelled the navigation. As in WebView2, it goes ahead unless
// cancelled, so the flag starts FALSE.
class navigation_starting final : public com_object<ICoreWebView2NavigationStartingEventArgs> {
public:
  explicit navigation_starting(std::string address)
      : com_object(IID_ICoreWebView2NavigationStartingEventArgs), uri(std::move(address)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR *value) override { return give_text(uri, value); }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL *value) override {
    *value = TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL *value) override {
    *value = FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_RequestHeaders(ICoreWebView2HttpRequestHeaders **) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL *value) override {
    *value = cancelled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL value) override {
    cancelled = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64 *value) override {
    *value = 1;
    return S_OK;
  }
  std::string uri;
  BOOL cancelled = FALSE;
};

// Records the two things a handler can decide: whether it took care of the request and whether it
// supplied a view.
class new_window_requested final : public com_object<ICoreWebView2NewWindowRequestedEventArgs> {
public:
  explicit new_window_requested(std::string address)
      : com_object(IID_ICoreWebView2NewWindowRequestedEventArgs), uri(std::move(address)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR *value) override { return give_text(uri, value); }
  // Only counts; the view is not kept, and get_NewWindow gives null whatever was set.
  HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2 *) override {
    ++new_windows_given;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_NewWindow(ICoreWebView2 **value) override {
    *value = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override {
    handled = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL *value) override {
    *value = handled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL *value) override {
    *value = TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral **) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_WindowFeatures(ICoreWebView2WindowFeatures **) override {
    return E_NOTIMPL;
  }
  std::string uri;
  BOOL handled = FALSE;
  int new_windows_given = 0;
};

// One message with the address of the document that sent it, which the glue has to judge before it
// reads the text.
class message_received final : public com_object<ICoreWebView2WebMessageReceivedEventArgs> {
public:
  // A message posted as text, or (with no text) one posted as some other JSON value.
  message_received(std::string from, std::optional<std::string> message)
      : com_object(IID_ICoreWebView2WebMessageReceivedEventArgs), source(std::move(from)),
        text(std::move(message)) {}
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR *value) override { return give_text(source, value); }
  // Tells only the kind of JSON value, a string or an object. The message itself is not in it, so
  // glue that read messages through this getter would not see their text.
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR *value) override {
    return give_text(text ? "\"...\"" : "{}", value);
  }
  // WebView2 fails this call with E_INVALIDARG for a message that is not a string. An empty string
  // is still a string: it succeeds with empty text.
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR *value) override {
    if (!text) {
      *value = nullptr;
      return E_INVALIDARG;
    }
    return give_text(*text, value);
  }
  std::string source;
  std::optional<std::string> text;
};

} // namespace web_view_double
