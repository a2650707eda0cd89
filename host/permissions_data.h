#pragma once

#include "shell/permissions.h"

namespace horalo {

// The page's permissions: what the page in the main window may call, resolved while compiling.
// The authority refers to constants in the executable's read-only data.
shell::permission_authority make_permission_authority();

} // namespace horalo
