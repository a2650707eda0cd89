#pragma once

#include <webkit2/webkit2.h>

namespace shell::gtk {

// Runs the engine's web processes inside bubblewrap where it can start, with the folder of the
// zone rules the engine is pointed at readable in there; elsewhere says once on stderr why not.
// Call it before the context starts any web process.
void enable_web_sandbox(WebKitWebContext *context);

} // namespace shell::gtk
