#include "gtk_bridge.h"
#include "gtk_modules.h"

#include <string>

namespace shell::gtk {
namespace {

// The operation and the event that tells the page of a change share one name.
constexpr std::string_view k_clock_format = "skiff:desktop.clock_format";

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

bool run_desktop_operation(const view_state &view, const module_call &call, responder &reply) {
  if (call.operation != "clock_format")
    return false;
  reply.resolve(std::string(clock_format_name(view.runtime->desktop.clock())));
  return true;
}

} // namespace shell::gtk
