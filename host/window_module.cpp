#include "startup.h"
#include "zone_rules.h"

#include "shell/launch.h"

// Called by the executable once this start is the one instance, with GTK and WebKit not yet loaded.
extern "C" __attribute__((visibility("default"))) int
horalo_run_window(shell::claimed_instance *claim) {
  // Before GTK or WebKit start: the web process inherits the environment it sets.
  horalo::use_system_zone_rules();
  return horalo::run_application(horalo::build_shipped_context, std::move(*claim));
}

static_assert(std::is_same_v<decltype(&horalo_run_window), shell::window_entry>);
