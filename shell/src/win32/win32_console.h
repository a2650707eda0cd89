#pragma once

namespace shell::win32 {

// Horalo is a graphical program, so Windows gives it no console. Started from a console, its
// failure reports go to that console; started with its error stream redirected, they go where
// it points; started from the Start menu they go nowhere, and only the missing-runtime failure
// also shows a message box.
void report_failures_to_parent_console();

} // namespace shell::win32
