#include "gtk_automation.h"
#include "gtk_bridge.h"
#include "shell/engine_options.h"
#include "gtk_modules.h"
#include "shell/panel_companion.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace shell::gtk {
namespace {

// The operations and the events that tell the page of a change share their names.
constexpr std::string_view k_clock_format = "skiff:desktop.clock_format";
constexpr std::string_view k_clock_set = "skiff:desktop.clock_set";
constexpr std::string_view k_launcher_request = "skiff:desktop.launcher_request";
constexpr std::string_view k_time_zone = "skiff:desktop.time_zone";
constexpr const char *k_local_time = "/etc/localtime";
constexpr std::string_view k_panel_document = "panel.json";
// Far more than a board of a hundred pins hands over; a larger document is refused, not cut.
constexpr std::size_t k_max_panel_document = 256 * 1024;

// The companion as installed relative to the executable, else beside it, as in a build tree.
std::optional<std::string> panel_program(std::string_view relative) {
  if (relative.empty())
    return std::nullopt;
  std::error_code failure;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", failure);
  if (failure)
    return std::nullopt;
  const std::filesystem::path installed(relative);
  for (const auto &candidate : {(exe.parent_path() / installed).lexically_normal(),
                                exe.parent_path() / installed.filename()})
    if (access(candidate.c_str(), X_OK) == 0)
      return candidate.string();
  return std::nullopt;
}

void hand_pins(const view_state &view, const module_call &call, responder &reply) {
  const auto pins = call.args.find("pins");
  if (!call.args.is_object() || pins == call.args.end() || !pins->is_array()) {
    reply.reject(invalid_args_error("skiff:desktop.panel_pins", "pins", "expected an array"));
    return;
  }
  const std::string text = nlohmann::json{{"pins", *pins}}.dump();
  if (text.size() > k_max_panel_document) {
    reply.reject("the pins are too many to hand to the panel");
    return;
  }
  if (auto failure = write_private_file(view.runtime->data_folder, k_panel_document, text)) {
    reply.reject("cannot write the panel's pins: " + *failure);
    return;
  }
  reply.resolve(nullptr);
}

// On: the entry that starts the companion at login, and the companion now. Off: the entry goes,
// and the companion, which watches it, ends.
void show_in_panel(const view_state &view, const module_call &call, responder &reply) {
  const auto shown = call.args.is_object() ? call.args.find("shown") : call.args.end();
  if (shown == call.args.end() || !shown->is_boolean()) {
    reply.reject(invalid_args_error("skiff:desktop.show_in_panel", "shown", "expected a boolean"));
    return;
  }
  const auto &config = view.runtime->context.config;
  if (!shown->get<bool>()) {
    if (auto failure = remove_panel_entry(config.id.identifier))
      reply.reject(*failure);
    else
      reply.resolve(false);
    return;
  }
  const auto program = panel_program(config.panel_companion);
  if (!program) {
    reply.reject("this installation has no panel clock");
    return;
  }
  if (auto failure = write_panel_entry(config.id.identifier, config.id.product_name, *program)) {
    reply.reject(*failure);
    return;
  }
  gchar *argv[] = {const_cast<gchar *>(program->c_str()), nullptr};
  GError *failure = nullptr;
  const auto environment = launch_environment();
  if (!g_spawn_async(nullptr, argv, environment.get(), G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr,
                     nullptr, &failure)) {
    std::string reason = std::string("cannot start the panel clock: ") + failure->message;
    g_error_free(failure);
    reply.reject(reason);
    return;
  }
  reply.resolve(true);
}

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
  if (call.operation == "panel_pins") {
    hand_pins(view, call, reply);
    return true;
  }
  if (call.operation == "panel_shown") {
    reply.resolve(panel_entry_exists(view.runtime->context.config.id.identifier));
    return true;
  }
  if (call.operation == "show_in_panel") {
    show_in_panel(view, call, reply);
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
