#include "gtk_automation.h"
#include "gtk_bridge.h"
#include "gtk_modules.h"

#include <string>

namespace shell::gtk {
namespace {

// The operations and the events that tell the page of a change share their names.
constexpr std::string_view k_clock_format = "skiff:desktop.clock_format";
constexpr std::string_view k_clock_set = "skiff:desktop.clock_set";
constexpr std::string_view k_launcher_request = "skiff:desktop.launcher_request";
constexpr std::string_view k_time_zone = "skiff:desktop.time_zone";
constexpr const char *k_local_time = "/etc/localtime";

} // namespace

void follow_desktop_settings(app_runtime &runtime) {
  runtime.desktop.follow(
      [&runtime](clock_format format) {
        const std::string value(clock_format_name(format));
        for (const view_state *view : runtime.views)
          send_page_event(*view, k_clock_format, k_clock_format, value);
      },
      [&runtime](color_scheme scheme) { runtime.color_scheme.apply(scheme); });
  const char *link = local_time_link_for_tests();
  runtime.time_zone.follow(link ? link : k_local_time, [&runtime](const std::string &zone) {
    for (const view_state *view : runtime.views)
      send_page_event(*view, k_time_zone, k_time_zone, zone);
  });
  runtime.clock_sets.follow([&runtime](std::uint64_t jumps) {
    for (const view_state *view : runtime.views)
      send_page_event(*view, k_clock_set, k_clock_set, jumps);
  });
}

// A request that comes while the window is still being made waits for the page to ask: an
// event sent before the page listens would be lost.
void send_launcher_request(app_runtime &runtime, const launcher_request &request) {
  bool sent = false;
  for (const view_state *view : runtime.views) {
    if (!view->hears_launcher_requests)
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

bool run_desktop_operation(const view_state &view, const module_call &call, responder &reply) {
  if (call.operation == "clock_format") {
    reply.resolve(std::string(clock_format_name(view.runtime->desktop.clock())));
    return true;
  }
  if (call.operation == "time_zone") {
    reply.resolve(view.runtime->time_zone.zone());
    return true;
  }
  if (call.operation == "clock_set") {
    // The count of the clock's jumps so far, or null where they are not reported.
    const clock_set_watch &watch = view.runtime->clock_sets;
    reply.resolve(watch.following() ? nlohmann::json(watch.jumps()) : nlohmann::json());
    return true;
  }
  if (call.operation == "launcher_request") {
    // The page asks once it listens: it gets the request that waited for it, later ones as events.
    view.hears_launcher_requests = true;
    auto &pending = view.runtime->pending_launcher_request;
    reply.resolve(pending ? launcher_request_detail(*pending) : nlohmann::json());
    pending.reset();
    return true;
  }
  return false;
}

} // namespace shell::gtk
