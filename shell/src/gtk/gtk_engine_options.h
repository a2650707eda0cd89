#pragma once

#include "gtk_handles.h"

#include <gio/gio.h>

namespace shell::gtk {

// JavaScriptCore reads its options (the JSC_* variables) from the environment once, when it starts,
// so a process sets the ones its own engine should have in its environment. The programs it starts
// get those variables back as the process found them at its start: a browser opened from a link
// keeps its JIT, and a window started by a helper keeps the engine's usual heap.

// The process's environment, with the engine's options as they were when the process started.
strv_ptr launch_environment();

// The same for a program launched through GIO.
void restore_engine_options(GAppLaunchContext *context);

} // namespace shell::gtk
