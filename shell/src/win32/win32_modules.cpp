/*
 * Routes a page's module calls to window, desktop, app or plug-in code, and pushes desktop changes
 * the other way, from Windows notifications to the pages. Both directions share the clock format,
 * zone and jump count kept in app_runtime: queries read them, and the notification handlers update
 * them before sending an event. A page that asks after an event therefore gets the value the event
 * carried, or a newer one.
 */
#include "win32_modules.h"

#include "app_module.h"

#include "win32_desktop.h"
#include "win32_opener.h"
#include "win32_window.h"

#include <cwchar>

namespace shell::win32 {
namespace {

// The operations and the events that tell the page of a change share their names.
constexpr std::string_view k_clock_format = "skiff:desktop.clock_format";
constexpr std::string_view k_clock_set = "skiff:desktop.clock_set";
constexpr std::string_view k_time_zone = "skiff:desktop.time_zone";

// Commands resolve with null once the window method returns; an operation not matched here goes to
// answer_query, which replies itself and decides the result.
bool run_window_operation(main_window &window, const module_call &call, responder &reply) {
  const std::string_view op = call.operation;
  if (op == "minimize")
    window.minimize();
  else if (op == "toggle_maximize" || op == "internal_toggle_maximize")
    window.toggle_maximize();
  else if (op == "close")
    window.close();
  else if (op == "start_dragging")
    window.start_dragging();
  else
    return window.answer_query(op, reply);
  reply.resolve(nullptr);
  return true;
}

bool run_desktop_operation(const app_runtime &runtime, const module_call &call, responder &reply) {
  if (call.operation == "clock_format") {
    reply.resolve(std::string(clock_format_name(runtime.clock)));
    return true;
  }
  if (call.operation == "time_zone") {
    // An unknown zone goes to the page as JSON null rather than as an empty string.
    reply.resolve(runtime.time_zone.empty() ? nlohmann::json() : nlohmann::json(runtime.time_zone));
    return true;
  }
  if (call.operation == "clock_set") {
    reply.resolve(runtime.clock_jumps);
    return true;
  }
  if (call.operation == "launcher_request") {
    // Windows has no launcher that asks the running instance to show a place.
    reply.resolve(nullptr);
    return true;
  }
  return false;
}

void send_to_pages(app_runtime &runtime, std::string_view operation, const nlohmann::json &detail) {
  for (const auto &window : runtime.windows)
    window->send_event(operation, detail);
}

// Keeps the last known zone when the machine's zone cannot be read, and stays silent when it is
// unchanged, so callers may run it on any notification.
void check_time_zone(app_runtime &runtime) {
  std::string zone = machine_time_zone();
  if (zone.empty() || zone == runtime.time_zone)
    return;
  runtime.time_zone = std::move(zone);
  send_to_pages(runtime, k_time_zone, runtime.time_zone);
}

} // namespace

bool run_module(app_runtime &runtime, main_window &window, std::string_view module,
                const module_call &call, responder &reply) {
  if (module == "window")
    return run_window_operation(window, call, reply);
  if (module == "desktop")
    return run_desktop_operation(runtime, call, reply);
  if (module == "app")
    return answer_app_operation(runtime.context, call.operation, reply);
  // Built-in names are compared first, so a plug-in called "window", "desktop" or "app" would
  // never be reached. Among plug-ins, the first with the name decides the result.
  for (const auto &extension : runtime.plugins)
    if (extension->name() == module)
      return extension->handle(call, reply);
  return false;
}

void open_with_opener(const app_runtime &runtime, const std::string &address) {
  if (runtime.context.permissions.url_in_scope("opener", address))
    open_address(address);
}

void on_setting_change(app_runtime &runtime, const wchar_t *area) {
  if (std::wcscmp(area, L"ImmersiveColorSet") == 0) {
    for (const auto &window : runtime.windows)
      window->follow_theme();
  } else if (std::wcscmp(area, L"intl") == 0) {
    // An "intl" change may concern other parts of the locale, so the pages hear of it only when
    // the clock format differs from the stored one.
    const clock_format clock = user_clock_format();
    if (clock != runtime.clock) {
      runtime.clock = clock;
      send_to_pages(runtime, k_clock_format, std::string(clock_format_name(clock)));
    }
  } else {
    // Every other area lands here, related to the zone or not; the comparison inside keeps
    // unrelated ones quiet.
    check_time_zone(runtime);
  }
}

void on_time_change(app_runtime &runtime) {
  // Counted before sending, so the first report carries 1 and a later clock_set query returns the
  // same number.
  ++runtime.clock_jumps;
  send_to_pages(runtime, k_clock_set, runtime.clock_jumps);
  check_time_zone(runtime);
}

} // namespace shell::win32
