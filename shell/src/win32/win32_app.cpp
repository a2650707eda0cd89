/*
 * Builds the Windows application state and runs it to its end. Building settles the
 * single-instance claim, then COM, the loader, the page scripts and the content policy; running
 * starts the WebView2 environment and pumps messages until a quit. Environment creation is
 * asynchronous, so windows open from its completion handler while the message loop is running.
 * Both stages share one heap-allocated app_runtime, whose setup_failure carries errors out of that
 * handler to the code after the loop.
 */
#include "bridge_script.h"
#include "browser_folder.h"
#include "content_policy.h"
#include "request_path.h"
#include "shell/app.h"
#include "shell/page_scripts.h"
#include "shell/win32_page_scripts.h"
#include "win32_com_object.h"
#include "win32_data_folder.h"
#include "win32_desktop.h"
#include "win32_environment_options.h"
#include "win32_launch.h"
#include "win32_page_origin.h"
#include "win32_runtime.h"
#include "win32_text.h"
#include "win32_window.h"

#include <string>

namespace shell {
namespace {

// The bridge and the scripts that build on it, in one script for every new document.
std::string compose_page_scripts(const app_runtime &runtime) {
  std::string script = compose_bridge_script(runtime.context.bridge_scripts,
                                             scripts::webview2_channel_js, runtime.page_key);
  script += scripts::drag_region_js;
  // The newline ends each script's last line, so a closing line comment cannot swallow the start
  // of the next script.
  script += '\n';
  for (const auto &extension : runtime.plugins)
    for (std::string_view part : extension->page_scripts()) {
      script += part;
      script += '\n';
    }
  return script;
}

void present_windows(app_runtime &runtime) {
  for (const auto &window : runtime.windows)
    window->present();
}

// Opens the windows in configuration order and stops at the first failure. Windows opened before
// it stay in the runtime until the message loop ends, and run() then returns the stored message.
void open_configured_windows(app_runtime &runtime) {
  for (const window_config &config : runtime.context.config.windows) {
    auto opened = win32::main_window::open(runtime, config);
    if (!opened) {
      runtime.setup_failure = opened.failure().message;
      PostQuitMessage(0);
      return;
    }
    runtime.windows.push_back(std::move(opened.value()));
  }
}

// A true result means only that the engine accepted the request. Whether the environment came up
// is known later, in the handler, which needs the caller's message loop to be delivered.
result<bool> start_environment(app_runtime &runtime) {
  auto options =
      win32::make_environment_options(win32::k_page_scheme_wide, win32::k_page_origin_wide);
  // The handler keeps this raw pointer, so the runtime must stay at its address until the handler
  // has run.
  app_runtime *state = &runtime;
  auto *on_made = win32::make_handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
                                      HRESULT, ICoreWebView2Environment *>(
      IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
      [state](HRESULT status, ICoreWebView2Environment *environment) -> HRESULT {
        if (FAILED(status) || !environment) {
          state->setup_failure = "cannot start the WebView2 runtime: " +
                                 win32::system_message(static_cast<unsigned long>(status));
          PostQuitMessage(0);
          return S_OK;
        }
        // The argument is only lent for the length of the call, so the runtime takes a reference
        // of its own.
        state->environment = win32::com_ptr<ICoreWebView2Environment>::share(environment);
        open_configured_windows(*state);
        return S_OK;
      });
  // No browser folder of our own: the loader finds the installed runtime, or the one that
  // WEBVIEW2_BROWSER_EXECUTABLE_FOLDER names when the user's environment sets it.
  const HRESULT status = runtime.loader.create_environment(nullptr, runtime.data_folder.c_str(),
                                                           options.get(), on_made);
  // Gives up the reference make_handler started with; the engine holds its own for as long as the
  // call is pending.
  on_made->Release();
  if (FAILED(status))
    return error{"cannot start the WebView2 runtime: " +
                 win32::system_message(static_cast<unsigned long>(status))};
  return true;
}

} // namespace

app::app(std::unique_ptr<app_runtime> runtime) : m_runtime(std::move(runtime)) {}
app::app(app &&) noexcept = default;
app::~app() = default;

result<int> app::run() {
  app_runtime &runtime = *m_runtime;
  // An empty claim in single-instance mode means build() returned early, before it loaded the
  // loader, so nothing below may run.
  if (!runtime.instance && runtime.context.config.single_instance)
    return 0; // another instance presents its windows instead
  const auto check = win32::find_web_view_runtime(runtime.loader);
  if (!check.present) {
    // Started from the Start menu nobody sees the error stream; this one failure is shown.
    const std::wstring title = win32::wide(runtime.context.config.id.product_name);
    MessageBoxW(nullptr, win32::k_missing_runtime_advice, title.c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    return error{std::string(win32::k_missing_runtime_message) + " (" + check.detail + ")"};
  }
  auto started = start_environment(runtime);
  if (!started)
    return started.failure();
  MSG message{};
  // GetMessageW gives 0 for WM_QUIT and -1 for an error; comparing with 0 ends the loop on both.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The windows go before the environment they were opened in.
  runtime.windows.clear();
  runtime.environment.reset();
  // A failure inside the handler could only post a quit, so it becomes the result here.
  if (runtime.setup_failure)
    return error{*runtime.setup_failure};
  return 0;
}

// Order matters: the data folder is part of the instance name, and the scripts need the plugins
// and the page key. A claim passed in by the caller is used as it is, without claiming again.
result<app> app_builder::build(app_context context, claimed_instance claim) {
  const std::string identifier(context.config.id.identifier);
  auto runtime = std::make_unique<app_runtime>(std::move(context));
  auto folder = win32::web_view_data_folder(identifier);
  if (!folder)
    return folder.failure();
  runtime->data_folder = folder.value();
  if (!claim && runtime->context.config.single_instance) {
    claim.reset(new instance_claim);
    auto role =
        win32::claim_instance(claim->guard, win32::instance_name(identifier, runtime->data_folder));
    if (!role)
      return role.failure();
    // This app carries no claim, which is how run() knows to return 0 at once.
    if (role.value() == win32::instance_role::presented)
      return app(std::move(runtime));
  }
  if (claim) {
    app_runtime *state = runtime.get();
    // Capturing the runtime's address is sound when the app is moved, because a move passes on the
    // pointer and leaves the object in place.
    claim->guard.present = [state] { present_windows(*state); };
  }
  runtime->instance = std::move(claim);
  // WebView2 calls back on the thread that made it, which must be a single-threaded apartment.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE, meaning COM was already initialised on this thread in the same mode, is not a failure
  // and passes.
  if (FAILED(com))
    return error{"cannot start COM: " + win32::system_message(static_cast<unsigned long>(com))};
  // Before the loader looks for the engine. With the shipped configuration the variable stays as
  // the user's environment has it, set or not.
  if (auto browser = browser_folder_setting(runtime->context.config.web_view_install,
                                            win32::narrow(win32::executable_folder())))
    SetEnvironmentVariableW(L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", win32::wide(*browser).c_str());
  auto loader = win32::load_web_view_loader();
  if (!loader)
    return loader.failure();
  runtime->loader = std::move(loader.value());
  // Commands and plugins are moved out of the builder, so it cannot supply them to a second build.
  runtime->commands = std::move(m_commands);
  runtime->plugins = std::move(m_plugins);
  runtime->page_key = make_page_key();
  runtime->bridge_script = compose_page_scripts(*runtime);
  const std::string_view start_page = runtime->context.config.windows.empty()
                                          ? std::string_view("index.html")
                                          : runtime->context.config.windows.front().url;
  // The script hashes come from the first window's page alone, or from index.html when no window
  // is configured.
  runtime->content_policy =
      policy_with_script_hashes(runtime->context.config.security.content_security_policy,
                                runtime->context.assets.hashes_for_page(asset_key_of(start_page)));
  runtime->clock = win32::user_clock_format();
  runtime->time_zone = win32::machine_time_zone();
  runtime->context.assets.set_up();
  return app(std::move(runtime));
}

} // namespace shell
