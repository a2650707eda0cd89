#pragma once

#include "gtk_single_instance.h"
#include "shell/launch.h"

namespace shell {

struct instance_claim {
  gtk::instance_guard guard;
};

} // namespace shell
