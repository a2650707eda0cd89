/*
 * Wraps the instance guard in a type callers hold through claimed_instance.
 */
#pragma once

#include "shell/launch.h"
#include "single_instance.h"

namespace shell {

struct instance_claim {
  instance_guard guard;
};

} // namespace shell
