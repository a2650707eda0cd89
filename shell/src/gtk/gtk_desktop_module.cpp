#include "gtk_bridge.h"
#include "gtk_modules.h"

#include <string>

namespace shell::gtk {
namespace {

// The operation and the event that tells the page of a change share one name.
constexpr std::string_view k_clock_format = "skiff:desktop.clock_format";
constexpr std::string_view k_launcher_request = "skiff:desktop.launcher_request";

} // namespace

void follow_desktop_settings(app_runtime &runtime) {
  runtime.desktop.follow(
      [&runtime](clock_format format) {
        const std::string value(clock_format_name(format));
        for (const view_state *view : runtime.views)
          send_page_event(*view, k_clock_format, k_clock_format, value);
      },
      [&runtime](color_scheme scheme) { runtime.color_scheme.apply(scheme); });
}

void send_launcher_request(app_runtime &runtime, const launcher_request &request) {
  bool sent = false;
  for (const view_state *view : runtime.views) {
    if (!view->loaded)
      continue;
    send_page_event(*view, k_launcher_request, k_launcher_request,
                    launcher_request_detail(request));
    sent = true;
  }
  if (sent)
    runtime.pending_launcher_request.reset();
  else
    runtime.pending_launcher_request = request;
}

void send_pending_launcher_request(app_runtime &runtime) {
  if (auto request = std::move(runtime.pending_launcher_request)) {
    runtime.pending_launcher_request.reset();
    send_launcher_request(runtime, *request);
  }
}

bool run_desktop_operation(const view_state &view, const module_call &call, responder &reply) {
  if (call.operation == "launcher_request") {
    // Requests arrive as events; asking has nothing to give.
    reply.resolve(nullptr);
    return true;
  }
  if (call.operation != "clock_format")
    return false;
  reply.resolve(std::string(clock_format_name(view.runtime->desktop.clock())));
  return true;
}

} // namespace shell::gtk
