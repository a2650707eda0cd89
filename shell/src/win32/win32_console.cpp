#include "win32_console.h"

#include <windows.h>

#include <cstdio>

namespace shell::win32 {

void report_failures_to_parent_console() {
  const HANDLE current = GetStdHandle(STD_ERROR_HANDLE);
  if (current && current != INVALID_HANDLE_VALUE)
    return; // already redirected to a file or pipe
  if (!AttachConsole(ATTACH_PARENT_PROCESS))
    return;
  if (std::freopen("CONOUT$", "w", stderr))
    std::setvbuf(stderr, nullptr, _IONBF, 0);
}

} // namespace shell::win32
