#pragma once

#include "gtk_runtime.h"

namespace shell::gtk {

// True when a WebDriver started this process and the build allows automation; the driver then
// asks for every window itself.
bool automation_requested();

// The link a WebDriver-driven test build watches instead of /etc/localtime (SKIFF_TEST_LOCALTIME),
// or null; a shipped build never reads it.
const char *local_time_link_for_tests();

// Lets WebDriver sessions create views on the application's own context, with the same scheme,
// bridge and data folder. Does nothing in a shipped build.
void allow_automation(app_runtime &runtime);

} // namespace shell::gtk
