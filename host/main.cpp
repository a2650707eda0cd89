#include "app_config.h"
#include "shell/launch.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int k_failure_status = 101;

std::string window_module_path() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (exe.parent_path() / HORALO_WINDOW_MODULE_FROM_BINDIR).lexically_normal().string();
}

} // namespace

// A start while Horalo runs only has the running window presented, which takes neither GTK nor
// WebKit: the decision comes first, and the window module loads only when this start is the one.
int main() {
  auto decided = shell::decide_start(horalo::k_identifier);
  if (!decided) {
    std::fprintf(stderr, "error while running the horalo application: %s\n",
                 decided.failure().message.c_str());
    return k_failure_status;
  }
  if (decided.value().handed_over)
    return 0;
  auto status = shell::run_window_module(window_module_path(), "horalo_run_window",
                                         std::move(decided.value().claim));
  if (!status) {
    std::fprintf(stderr, "error while running the horalo application: %s\n",
                 status.failure().message.c_str());
    return k_failure_status;
  }
  return status.value();
}
