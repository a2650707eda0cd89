#include "shell/engine_options.h"

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

namespace shell {
namespace {

// JavaScriptCore's options, the GL probe the toolkit skips and the folder ICU takes its zone rules
// from.
bool is_engine_variable(std::string_view name) {
  return name.starts_with("JSC_") || name == "GDK_GL" || name == "ICU_TIMEZONE_FILES_DIR";
}

using options = std::map<std::string, std::string, std::less<>>;

void add_option(options &found, std::string_view entry) {
  const std::size_t equals = entry.find('=');
  if (equals != std::string_view::npos && is_engine_variable(entry.substr(0, equals)))
    found.emplace(entry.substr(0, equals), entry.substr(equals + 1));
}

// The kernel keeps the environment a process was started with, whatever it has set since.
options options_at_start() {
  std::ifstream file("/proc/self/environ", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  options found;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\0', start);
    if (end == std::string::npos)
      end = text.size();
    add_option(found, std::string_view(text).substr(start, end - start));
    start = end + 1;
  }
  return found;
}

options options_now() {
  options found;
  const strv_ptr environment(g_get_environ());
  for (gchar **entry = environment.get(); *entry; ++entry)
    add_option(found, *entry);
  return found;
}

// Calls set(name, value) for each option the process changed and unset(name) for each it added.
template <class Set, class Unset> void undo_changes(Set set, Unset unset) {
  const options at_start = options_at_start();
  for (const auto &[name, value] : options_now()) {
    const auto was = at_start.find(name);
    if (was == at_start.end())
      unset(name.c_str());
    else if (was->second != value)
      set(name.c_str(), was->second.c_str());
  }
}

} // namespace

strv_ptr launch_environment() {
  gchar **environment = g_get_environ();
  undo_changes(
      [&](const char *name, const char *value) {
        environment = g_environ_setenv(environment, name, value, TRUE);
      },
      [&](const char *name) { environment = g_environ_unsetenv(environment, name); });
  return strv_ptr(environment);
}

void restore_engine_options(GAppLaunchContext *context) {
  undo_changes([&](const char *name,
                   const char *value) { g_app_launch_context_setenv(context, name, value); },
               [&](const char *name) { g_app_launch_context_unsetenv(context, name); });
}

} // namespace shell
