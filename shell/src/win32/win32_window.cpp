/*
 * Creates a frameless window, hosts a web view in it and joins both to the shared runtime state.
 * Setup is asynchronous: open makes the window and requests a controller, attach then registers
 * the handlers and the bridge script, and the page loads once that script is in place. Window
 * messages reach the object through a pointer kept in the window's user data. The web view's
 * callbacks also hold plain pointers or references, so the object and the runtime must outlive
 * them. The runtime's count of open windows decides when the message loop ends.
 */
#include "win32_window.h"

#include "bridge_dispatch.h"
#include "caller_identity.h"
#include "frame_hit_test.h"
#include "request_path.h"
#include "win32_com_object.h"
#include "win32_desktop.h"
#include "win32_modules.h"
#include "win32_page_glue.h"
#include "win32_page_origin.h"
#include "win32_text.h"

#include <dwmapi.h>
#include <windowsx.h>

namespace shell::win32 {
namespace {

constexpr const wchar_t *k_window_class = L"shell.main-window";
// The band along the edges that resizes the window, in logical pixels.
constexpr int k_resize_band = 6;
// The id LoadIcon(NULL, IDI_APPLICATION) uses; the executable's resources hold our icon there.
constexpr int k_icon_resource = 32512;
// DWMWA_USE_IMMERSIVE_DARK_MODE, spelled out for older SDK headers.
constexpr DWORD k_dark_frame_attribute = 20;

// Converts logical to physical pixels at the window's current DPI: 6 at 144 DPI gives 6 * 144 / 96
// = 9. A DPI of 0, which means the query failed, counts as 96 and leaves the value unchanged.
int scaled(HWND window, int logical) {
  const UINT dpi = GetDpiForWindow(window);
  return MulDiv(logical, static_cast<int>(dpi ? dpi : 96), 96);
}

// Translates a frame part into the code Windows expects from WM_NCHITTEST; the edge and corner
// codes make the system run its own resize. No part maps to HTCAPTION, because dragging goes
// through start_dragging instead.
LRESULT hit_code(frame_part part) {
  switch (part) {
  case frame_part::left:
    return HTLEFT;
  case frame_part::right:
    return HTRIGHT;
  case frame_part::top:
    return HTTOP;
  case frame_part::bottom:
    return HTBOTTOM;
  case frame_part::top_left:
    return HTTOPLEFT;
  case frame_part::top_right:
    return HTTOPRIGHT;
  case frame_part::bottom_left:
    return HTBOTTOMLEFT;
  case frame_part::bottom_right:
    return HTBOTTOMRIGHT;
  case frame_part::outside:
    return HTNOWHERE;
  case frame_part::inside:
    break;
  }
  return HTCLIENT;
}

bool register_class() {
  WNDCLASSEXW kind{};
  kind.cbSize = sizeof kind;
  kind.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  kind.hInstance = GetModuleHandleW(nullptr);
  kind.lpszClassName = k_window_class;
  kind.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  kind.hIcon = LoadIconW(kind.hInstance, MAKEINTRESOURCEW(k_icon_resource));
  kind.hIconSm = kind.hIcon;
  kind.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  // Messages sent during CreateWindowExW go to the default procedure, since no object is attached
  // to the window yet. open installs the real procedure afterwards.
  kind.lpfnWndProc = DefWindowProcW;
  // A second window finds the class already registered, which counts as success.
  return RegisterClassExW(&kind) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

// The start address begins with the page origin whatever config.url holds. It is only stored here;
// attach navigates to it later.
main_window::main_window(app_runtime &runtime, const window_config &config)
    : m_runtime(runtime), m_label(config.label),
      m_start_address(std::string(k_page_origin) + asset_key_of(config.url)),
      m_devtools(config.devtools), m_zoom_hotkeys(config.zoom_hotkeys) {}

main_window::~main_window() {
  // The controller is closed while its parent window still exists. After WM_DESTROY both members
  // are already empty and the destructor does nothing here.
  if (m_controller)
    m_controller->Close();
  if (m_window) {
    // Clearing the pointer first sends the messages of DestroyWindow to the default procedure. The
    // half-destroyed object is not called, and open_windows is not lowered for a window that open
    // gave up on before counting it.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    DestroyWindow(m_window);
  }
}

result<std::unique_ptr<main_window>> main_window::open(app_runtime &runtime,
                                                       const window_config &config) {
  if (!register_class())
    return error{"cannot register the window class: " + system_message(GetLastError())};
  std::unique_ptr<main_window> made(new main_window(runtime, config));
  const std::wstring title = wide(config.title);
  // The overlapped style stays although its frame is not shown, because Windows relies on these
  // bits for sizing and snapping.
  DWORD style = WS_OVERLAPPEDWINDOW;
  if (!config.resizable)
    style &= ~static_cast<DWORD>(WS_THICKFRAME);
  if (!config.maximizable)
    style &= ~static_cast<DWORD>(WS_MAXIMIZEBOX);
  if (!config.minimizable)
    style &= ~static_cast<DWORD>(WS_MINIMIZEBOX);
  HWND window = CreateWindowExW(0, k_window_class, title.c_str(), style, CW_USEDEFAULT,
                                CW_USEDEFAULT, config.width, config.height, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (!window)
    return error{"cannot create the window " + std::string(config.label) + ": " +
                 system_message(GetLastError())};
  // The order matters: handle works on m_window and procedure looks up the object in the user
  // data, so both are set before the procedure is swapped in.
  made->m_window = window;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made.get()));
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&main_window::procedure));
  // The configured size is in logical pixels; the window was made before its monitor's scale
  // was known.
  RECT area{};
  GetWindowRect(window, &area);
  const int width = scaled(window, config.width);
  const int height = scaled(window, config.height);
  int x = area.left;
  int y = area.top;
  // Centres in the work area, which leaves out the taskbar. A width of 1000 at 144 DPI becomes
  // 1500, and on a work area from 0 to 1920 x is (1920 - 1500) / 2 = 210. If the monitor query
  // fails, the position chosen by Windows stays.
  if (config.center) {
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
      x = info.rcWork.left + (info.rcWork.right - info.rcWork.left - width) / 2;
      y = info.rcWork.top + (info.rcWork.bottom - info.rcWork.top - height) / 2;
    }
  }
  // Recomputes the frame (WM_NCCALCSIZE) now that the procedure is ours.
  SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_FRAMECHANGED);
  // The frame is gone, but a one-pixel glass margin keeps the system's shadow around the window.
  const MARGINS shadow{config.shadow ? 1 : 0, config.shadow ? 1 : 0, config.shadow ? 1 : 0,
                       config.shadow ? 1 : 0};
  DwmExtendFrameIntoClientArea(window, &shadow);
  // Done before ShowWindow, so the window first appears with the right theme.
  made->follow_theme();
  if (config.visible)
    ShowWindow(window, config.maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);

  // The completion handler runs later, from the message loop, when open has normally returned. It
  // therefore captures the object's address, which stays the same when the unique_ptr is moved to
  // the caller.
  main_window *self = made.get();
  ICoreWebView2CreateCoreWebView2ControllerCompletedHandler *on_made =
      make_handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT,
                   ICoreWebView2Controller *>(
          IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
          [self](HRESULT status, ICoreWebView2Controller *controller) -> HRESULT {
            // Failures can no longer be returned to open's caller, so they go through fail; the
            // handler itself still reports S_OK.
            if (FAILED(status) || !controller) {
              self->fail("cannot create the web view: " +
                         system_message(static_cast<unsigned long>(status)));
              return S_OK;
            }
            const HRESULT attached = self->attach(controller);
            if (FAILED(attached))
              self->fail("cannot set up the web view: " +
                         system_message(static_cast<unsigned long>(attached)));
            return S_OK;
          });
  const HRESULT started = runtime.environment->CreateCoreWebView2Controller(window, on_made);
  // Drops our own reference; the web view keeps one for as long as it needs the handler. The
  // handlers in attach follow the same pattern.
  on_made->Release();
  if (FAILED(started))
    return error{"cannot create the web view: " +
                 system_message(static_cast<unsigned long>(started))};
  // Counted only once nothing in open can fail any more; WM_DESTROY takes the count down again.
  ++runtime.open_windows;
  return made;
}

// Keeps the first reason, since later failures are often consequences of it. The exit code is 0,
// as after an ordinary close, so setup_failure is what tells the two apart.
void main_window::fail(const std::string &reason) {
  if (!m_runtime.setup_failure)
    m_runtime.setup_failure = reason;
  PostQuitMessage(0);
}

// Runs once the controller exists. A failed status returned from here is passed to fail by the
// handler in open.
HRESULT main_window::attach(ICoreWebView2Controller *controller) {
  m_controller = com_ptr<ICoreWebView2Controller>::share(controller);
  HRESULT status = controller->get_CoreWebView2(m_view.put());
  if (FAILED(status))
    return status;
  // Any WM_SIZE that came before this found no controller and was ignored, so the web view needs
  // its bounds now.
  fit_web_view();

  com_ptr<ICoreWebView2Settings> settings;
  // Set before the first navigation, because changed settings generally take effect with the next
  // one. Failing to get the settings object does not stop the setup.
  if (SUCCEEDED(m_view->get_Settings(settings.put()))) {
    settings->put_AreDevToolsEnabled(m_devtools);
    settings->put_AreDefaultContextMenusEnabled(FALSE);
    settings->put_IsStatusBarEnabled(FALSE);
    settings->put_IsZoomControlEnabled(m_zoom_hotkeys);
    settings->put_AreHostObjectsAllowed(FALSE);
    // Ctrl+F and Ctrl+R are the page's own shortcuts, not the browser's find bar and reload.
    // Editing keys (copy, paste, select all) stay with the page's text as before.
    if (auto keys = settings.query<ICoreWebView2Settings3>(IID_ICoreWebView2Settings3))
      keys->put_AreBrowserAcceleratorKeysEnabled(FALSE);
  }

  // Each registration overwrites the token and nothing here reads it, as the handlers stay
  // registered for the life of the view.
  EventRegistrationToken token{};
  app_runtime &runtime = m_runtime;
  // WebResourceRequested is raised only for addresses that match a filter. Without this one the
  // page's requests would not reach serve_page_request, so a failure ends the setup.
  status = m_view->AddWebResourceRequestedFilter(std::wstring(k_page_request_filter).c_str(),
                                                 COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
  if (FAILED(status))
    return status;
  auto *on_request = make_handler<ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2 *,
                                  ICoreWebView2WebResourceRequestedEventArgs *>(
      IID_ICoreWebView2WebResourceRequestedEventHandler,
      [&runtime](ICoreWebView2 *, ICoreWebView2WebResourceRequestedEventArgs *request) {
        return serve_page_request(runtime.environment.get(), request, k_page_origin,
                                  runtime.context.assets, runtime.content_policy);
      });
  m_view->add_WebResourceRequested(on_request, &token);
  on_request->Release();

  auto *on_navigation = make_handler<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2 *,
                                     ICoreWebView2NavigationStartingEventArgs *>(
      IID_ICoreWebView2NavigationStartingEventHandler,
      [](ICoreWebView2 *, ICoreWebView2NavigationStartingEventArgs *navigation) {
        return refuse_foreign_navigation(navigation, k_page_origin);
      });
  // One handler covers both the top document and its frames, so embedded pages meet the same
  // origin check.
  m_view->add_NavigationStarting(on_navigation, &token);
  m_view->add_FrameNavigationStarting(on_navigation, &token);
  on_navigation->Release();

  main_window *self = this;
  auto *on_completed = make_handler<ICoreWebView2NavigationCompletedEventHandler, ICoreWebView2 *,
                                    ICoreWebView2NavigationCompletedEventArgs *>(
      IID_ICoreWebView2NavigationCompletedEventHandler,
      [self](ICoreWebView2 *, ICoreWebView2NavigationCompletedEventArgs *completed) {
        // Starts as FALSE, so an outcome that cannot be read counts as a failed load. The flag
        // holds the result of the latest completed navigation and goes into the context of each
        // message and event.
        BOOL success = FALSE;
        completed->get_IsSuccess(&success);
        self->m_load_failed = !success;
        return S_OK;
      });
  m_view->add_NavigationCompleted(on_completed, &token);
  on_completed->Release();

  auto *on_new_window = make_handler<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2 *,
                                     ICoreWebView2NewWindowRequestedEventArgs *>(
      IID_ICoreWebView2NewWindowRequestedEventHandler,
      [&runtime](ICoreWebView2 *, ICoreWebView2NewWindowRequestedEventArgs *request) {
        return hand_new_window_to_opener(request, [&runtime](const std::string &address) {
          open_with_opener(runtime, address);
        });
      });
  m_view->add_NewWindowRequested(on_new_window, &token);
  on_new_window->Release();

  auto *on_message = make_handler<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2 *,
                                  ICoreWebView2WebMessageReceivedEventArgs *>(
      IID_ICoreWebView2WebMessageReceivedEventHandler,
      [self](ICoreWebView2 *, ICoreWebView2WebMessageReceivedEventArgs *message) {
        // Built anew for each message, so that it carries the current m_load_failed.
        const message_context context{k_page_origin, self->m_runtime.page_key, self->m_load_failed,
                                      self->m_label, self->m_label};
        const module_router modules = [self](std::string_view module, const module_call &call,
                                             responder &reply) {
          return run_module(self->m_runtime, *self, module, call, reply);
        };
        const bridge_targets targets{self->m_runtime.context.permissions, self->m_runtime.commands,
                                     modules};
        // The reply function owns a reference to the view instead of using m_view, which
        // WM_DESTROY empties, so a reply sent later still has a live object to call.
        com_ptr<ICoreWebView2> view = self->m_view;
        return receive_web_message(message, context, targets, [view](const std::string &text) {
          view->PostWebMessageAsString(wide(text).c_str());
        });
      });
  m_view->add_WebMessageReceived(on_message, &token);
  on_message->Release();

  // The bridge goes into every new document before its own scripts; its channel opens only in a
  // top-level one, and only our top document's messages are read. The script is registered
  // asynchronously, and the page loads only once it is, or its first document would lack it.
  auto *on_script = make_handler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
                                 HRESULT, LPCWSTR>(
      IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
      [self](HRESULT added, LPCWSTR) -> HRESULT {
        // A failed registration skips the navigation, and both kinds of failure end in the same
        // report.
        const HRESULT navigated =
            FAILED(added) ? added : self->m_view->Navigate(wide(self->m_start_address).c_str());
        if (FAILED(navigated))
          self->fail("cannot load the page: " +
                     system_message(static_cast<unsigned long>(navigated)));
        return S_OK;
      });
  // The returned status only says whether the registration could be started; its outcome arrives
  // in the handler above.
  status =
      m_view->AddScriptToExecuteOnDocumentCreated(wide(m_runtime.bridge_script).c_str(), on_script);
  on_script->Release();
  return status;
}

// Called from attach and on each WM_SIZE; before the controller exists there is nothing to place.
void main_window::fit_web_view() {
  if (!m_controller)
    return;
  RECT area{};
  GetClientRect(m_window, &area);
  // The web view leaves the resize band free, so the frame's hit test sees the pointer there.
  if (!IsZoomed(m_window)) {
    // Half of the band that hit_test uses: at 96 DPI the web view leaves 3 of the 6 pixels
    // uncovered, at 144 DPI 9 / 2 = 4. A maximised window has no inset, as its edges are not for
    // resizing.
    const int band = scaled(m_window, k_resize_band) / 2;
    InflateRect(&area, -band, -band);
  }
  m_controller->put_Bounds(area);
}

// Does nothing before attach has obtained the view or after WM_DESTROY has released it.
void main_window::send_event(std::string_view operation, const nlohmann::json &detail) {
  if (!m_view)
    return;
  // The document's address is read at the moment of sending, since the view may have navigated.
  // page_event_for judges it together with the permissions, and without a script from it nothing
  // is run.
  LPWSTR raw = nullptr;
  m_view->get_Source(&raw);
  co_text source(raw);
  const message_context view{k_page_origin, m_runtime.page_key, m_load_failed, m_label, m_label};
  const auto script =
      page_event_for(narrow(source.get()), view, m_runtime.context.permissions, operation, detail);
  if (script)
    m_view->ExecuteScript(wide(*script).c_str(), nullptr);
}

// The invalidation asks for an erase, so WM_ERASEBKGND repaints the band around the web view in
// the new theme's colour.
void main_window::follow_theme() {
  const BOOL dark = apps_use_dark_theme();
  DwmSetWindowAttribute(m_window, k_dark_frame_attribute, &dark, sizeof dark);
  InvalidateRect(m_window, nullptr, TRUE);
}

void main_window::present() {
  // Bringing a minimised window to the foreground does not restore it, so that comes first.
  if (IsIconic(m_window))
    ShowWindow(m_window, SW_RESTORE);
  SetForegroundWindow(m_window);
}

void main_window::minimize() { ShowWindow(m_window, SW_MINIMIZE); }

void main_window::toggle_maximize() {
  ShowWindow(m_window, IsZoomed(m_window) ? SW_RESTORE : SW_MAXIMIZE);
}

// Posted rather than destroyed on the spot, so a call made from inside a web view callback can
// return before WM_DESTROY releases the view.
void main_window::close() { PostMessageW(m_window, WM_CLOSE, 0, 0); }

// The press went to the web view; handing it to the frame as a press on a caption lets Windows
// move the window (and snap it) as it moves any other.
void main_window::start_dragging() {
  // The web view may hold the mouse capture from the press, and the system's move loop needs it.
  ReleaseCapture();
  POINT pointer{};
  GetCursorPos(&pointer);
  // The message takes screen coordinates, which GetCursorPos supplies. Each is packed into 16
  // bits, and negative positions survive because readers extend the sign.
  PostMessageW(m_window, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pointer.x, pointer.y));
}

// A known operation resolves the reply once. For an unknown one the reply is left untouched, so
// the caller still has to answer it. Sizes and positions are in physical pixels; scale_factor
// gives the ratio to logical ones, such as 144 / 96 = 1.5.
bool main_window::answer_query(std::string_view op, responder &reply) const {
  const auto size_of = [](const RECT &area) {
    return nlohmann::json{{"width", area.right - area.left}, {"height", area.bottom - area.top}};
  };
  const auto position_of = [](const RECT &area) {
    return nlohmann::json{{"x", area.left}, {"y", area.top}};
  };
  RECT area{};
  GetWindowRect(m_window, &area);
  if (op == "is_maximized") {
    reply.resolve(IsZoomed(m_window) != FALSE);
  } else if (op == "is_minimized") {
    reply.resolve(IsIconic(m_window) != FALSE);
  } else if (op == "is_focused") {
    reply.resolve(GetForegroundWindow() == m_window);
  } else if (op == "is_visible") {
    reply.resolve(IsWindowVisible(m_window) != FALSE);
  } else if (op == "is_decorated") {
    reply.resolve(false);
  } else if (op == "is_resizable" || op == "is_maximizable" || op == "is_minimizable" ||
             op == "is_closable" || op == "is_enabled") {
    reply.resolve(true);
  } else if (op == "is_fullscreen" || op == "is_always_on_top") {
    reply.resolve(false);
  } else if (op == "title") {
    // Holds 255 characters and the terminator; a longer title is cut.
    wchar_t title[256] = {};
    GetWindowTextW(m_window, title, 256);
    reply.resolve(narrow(title));
  } else if (op == "scale_factor") {
    reply.resolve(static_cast<double>(GetDpiForWindow(m_window)) / 96.0);
  } else if (op == "inner_size" || op == "outer_size") {
    reply.resolve(size_of(area)); // the whole window is client area
  } else if (op == "inner_position" || op == "outer_position") {
    reply.resolve(position_of(area));
  } else if (op == "theme") {
    reply.resolve(apps_use_dark_theme() ? "dark" : "light");
  } else if (op == "get_all") {
    reply.resolve(nlohmann::json::array({m_label}));
  } else {
    return false;
  }
  return true;
}

LRESULT main_window::hit_test(LPARAM lparam) const {
  RECT frame{};
  GetWindowRect(m_window, &frame);
  // The macros keep the sign, which matters on a monitor left of the primary one: with the frame
  // at -1920 and the pointer at -1918, x is 2. LOWORD would read the pointer as 63618.
  const int x = GET_X_LPARAM(lparam) - frame.left;
  const int y = GET_Y_LPARAM(lparam) - frame.top;
  return hit_code(frame_part_at(x, y, frame.right - frame.left, frame.bottom - frame.top,
                                scaled(m_window, k_resize_band), IsZoomed(m_window) != FALSE));
}

// Exceptions stop here because they must not pass through the Windows code that calls this
// function; the message then gets the default handling. A null pointer means the destructor has
// detached the object.
LRESULT CALLBACK main_window::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto *self = reinterpret_cast<main_window *>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self)
    return DefWindowProcW(window, message, wparam, lparam);
  try {
    return self->handle(message, wparam, lparam);
  } catch (...) {
    return DefWindowProcW(window, message, wparam, lparam);
  }
}

// Cases that return have dealt with the message completely; those that break also let the default
// procedure see it.
LRESULT main_window::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
  case WM_NCCALCSIZE:
    // With wparam set, returning 0 and leaving the proposed rectangle alone makes all of it client
    // area, which removes the frame. Otherwise lparam is a plain RECT, not NCCALCSIZE_PARAMS, and
    // the default handling applies.
    if (wparam) {
      // The whole window is client area; a maximised window would reach past the monitor's
      // edges by its frame, so it keeps the work area.
      auto *sizes = reinterpret_cast<NCCALCSIZE_PARAMS *>(lparam);
      if (IsZoomed(m_window)) {
        HMONITOR monitor = MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(monitor, &info))
          sizes->rgrc[0] = info.rcWork;
      }
      return 0;
    }
    break;
  case WM_NCHITTEST:
    return hit_test(lparam);
  case WM_NCLBUTTONDBLCLK:
    if (wparam == HTCAPTION) {
      toggle_maximize();
      return 0;
    }
    break;
  case WM_SIZE:
    fit_web_view();
    return 0;
  case WM_ERASEBKGND: {
    // The resize band around the web view, in the page's own background for the theme.
    RECT area{};
    GetClientRect(m_window, &area);
    const COLORREF colour = apps_use_dark_theme() ? RGB(0x12, 0x12, 0x12) : RGB(0xff, 0xff, 0xff);
    // The brush is made for each erase and must be deleted, or the process would use up its GDI
    // handles. Returning 1 tells Windows the background is done, so the class's black brush is not
    // used.
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(reinterpret_cast<HDC>(wparam), &area, brush);
    DeleteObject(brush);
    return 1;
  }
  case WM_DPICHANGED: {
    // Windows proposes a rectangle that suits the new scale. Taking it changes the size, and the
    // WM_SIZE that follows makes fit_web_view recompute the band at the new DPI.
    const auto *suggested = reinterpret_cast<const RECT *>(lparam);
    SetWindowPos(m_window, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
  }
  case WM_SETTINGCHANGE:
    // lparam may be null when no particular setting is named; the callee then gets an empty
    // string.
    on_setting_change(m_runtime, lparam ? reinterpret_cast<const wchar_t *>(lparam) : L"");
    break;
  case WM_TIMECHANGE:
    on_time_change(m_runtime);
    break;
  case WM_CLOSE:
    DestroyWindow(m_window);
    return 0;
  case WM_DESTROY:
    // Emptying these members turns later calls to send_event and fit_web_view into no-ops and
    // keeps the destructor from destroying the window a second time. The last window to go ends
    // the message loop.
    m_controller.reset();
    m_view.reset();
    m_window = nullptr;
    if (--m_runtime.open_windows <= 0)
      PostQuitMessage(0);
    return 0;
  default:
    break;
  }
  return DefWindowProcW(m_window, message, wparam, lparam);
}

} // namespace shell::win32
