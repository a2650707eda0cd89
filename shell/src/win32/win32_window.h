#pragma once

#include "shell/responder.h"
#include "shell/result.h"
#include "win32_runtime.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace shell::win32 {

// One frameless top-level window and the web view that fills it.
class main_window {
public:
  // Makes the window and starts making its web view in the runtime's environment; a failure of
  // the web view later ends the loop with the reason in runtime.setup_failure.
  static result<std::unique_ptr<main_window>> open(app_runtime &runtime,
                                                   const window_config &config);
  ~main_window();
  main_window(const main_window &) = delete;
  main_window &operator=(const main_window &) = delete;

  void present();
  void minimize();
  void toggle_maximize();
  void close();
  void start_dragging();
  // The window module's questions about this window; false for one it does not know.
  bool answer_query(std::string_view operation, responder &reply) const;
  // Tells our document of a change; an event never goes to a document from anywhere else.
  void send_event(std::string_view operation, const nlohmann::json &detail);
  void follow_theme();

private:
  main_window(app_runtime &runtime, const window_config &config);
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT hit_test(LPARAM lparam) const;
  HRESULT attach(ICoreWebView2Controller *controller);
  void fit_web_view();
  void fail(const std::string &reason);

  app_runtime &m_runtime;
  std::string m_label;
  std::string m_start_address;
  HWND m_window = nullptr;
  com_ptr<ICoreWebView2Controller> m_controller;
  com_ptr<ICoreWebView2> m_view;
  bool m_load_failed = false;
  bool m_devtools = false;
  bool m_zoom_hotkeys = false;
};

} // namespace shell::win32
