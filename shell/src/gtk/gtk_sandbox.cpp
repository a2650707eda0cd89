#include "gtk_sandbox.h"

#include "shell/gio_handles.h"

#include <cstdio>
#include <optional>
#include <string>

namespace shell::gtk {
namespace {

std::string first_line(const char *text) {
  const std::string all = text ? text : "";
  return all.substr(0, all.find('\n'));
}

// Why bubblewrap cannot hold the web process here, or nothing when it can. A sandbox that is
// asked for but cannot start would leave the window without its page.
std::optional<std::string> sandbox_obstacle() {
  gchar_ptr bwrap(g_find_program_in_path("bwrap"));
  if (!bwrap)
    return "bubblewrap (bwrap) is not installed";
  gchar_ptr proxy(g_find_program_in_path("xdg-dbus-proxy"));
  if (!proxy)
    return "xdg-dbus-proxy is not installed";
  if (g_file_test("/.dockerenv", G_FILE_TEST_EXISTS))
    return "WebKit does not sandbox inside a Docker container";
  // The namespaces the engine asks for, around a program that does nothing.
  const char *argv[] = {bwrap.get(),
                        "--unshare-pid",
                        "--unshare-uts",
                        "--unshare-net",
                        "--unshare-ipc",
                        "--ro-bind",
                        "/",
                        "/",
                        "--dev",
                        "/dev",
                        "--proc",
                        "/proc",
                        "--die-with-parent",
                        "true",
                        nullptr};
  gchar *errors = nullptr;
  gint status = 0;
  const bool ran =
      g_spawn_sync(nullptr, const_cast<gchar **>(argv), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL,
                   nullptr, nullptr, nullptr, &errors, &status, nullptr);
  gchar_ptr owned_errors(errors);
  if (!ran)
    return "bubblewrap cannot be started";
  if (!g_spawn_check_wait_status(status, nullptr))
    return "bubblewrap cannot create its namespaces here (" + first_line(errors) + ")";
  return std::nullopt;
}

} // namespace

void enable_web_sandbox(WebKitWebContext *context) {
  if (const auto obstacle = sandbox_obstacle()) {
    std::fprintf(stderr, "running without the web engine's sandbox: %s\n", obstacle->c_str());
    return;
  }
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  // The engine reads its zone rules from this folder, which may lie outside what the sandbox
  // shows (the build tree, a prefix outside /usr).
  const char *zone_rules = g_getenv("ICU_TIMEZONE_FILES_DIR");
  if (zone_rules && g_path_is_absolute(zone_rules) && g_file_test(zone_rules, G_FILE_TEST_IS_DIR))
    webkit_web_context_add_path_to_sandbox(context, zone_rules, TRUE);
}

} // namespace shell::gtk
