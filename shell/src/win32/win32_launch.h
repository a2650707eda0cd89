/*
 * Gives the Win32 instance guard a heap object for claimed_instance to own.
 */
#pragma once

#include "shell/launch.h"
#include "win32_single_instance.h"

namespace shell {

struct instance_claim {
  win32::instance_guard guard;
};

} // namespace shell
