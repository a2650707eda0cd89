#pragma once

#include "shell/gio_handles.h"

#include <gio/gio.h>

namespace shell {

// JavaScriptCore reads its options (the JSC_* variables) from the environment once, when it starts,
// so a process sets the ones its own engine should have in its environment; so too GDK_GL, which
// spares GTK its GL probe, and ICU_TIMEZONE_FILES_DIR, the zone rules ICU reads. The programs it
// starts get those variables back as the process found them at its start: a browser opened from a
// link keeps its JIT, its GL and its own zone rules, and a window started by a helper keeps the
// engine's usual heap.

// The process's environment, with the engine's variables as they were when the process started.
strv_ptr launch_environment();

// The same for a program launched through GIO.
void restore_engine_options(GAppLaunchContext *context);

} // namespace shell
