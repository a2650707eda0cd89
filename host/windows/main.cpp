#include "app_config.h"
#include "startup.h"

#include "shell/launch.h"

#include <cstdio>

// A start while Horalo runs only has the running window presented; WebView2 is never loaded
// for it.
int main() {
  auto decided = shell::decide_start(horalo::k_identifier);
  if (!decided) {
    std::fprintf(stderr, "error while running the horalo application: %s\n",
                 decided.failure().message.c_str());
    return 101;
  }
  if (decided.value().handed_over)
    return 0;
  return horalo::run_application(horalo::build_shipped_context, std::move(decided.value().claim));
}
