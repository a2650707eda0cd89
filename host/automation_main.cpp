#include "startup.h"
#include "zone_rules.h"

int main() {
  // Before GTK or WebKit start: the web process inherits the environment it sets.
  horalo::use_system_zone_rules();
  return horalo::run_application(horalo::build_shipped_context);
}
