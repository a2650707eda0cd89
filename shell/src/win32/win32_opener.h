#pragma once

#include "shell/result.h"

#include <string>

namespace shell::win32 {

// Hands an address the opener's scope allows to its default handler (the browser, the mail
// program, the phone app).
result<bool> open_address(const std::string &address);

// Opens a file or folder with its default program; a file Windows would run as a program is
// refused, since the page names it.
result<bool> open_item(const std::string &path);

// Shows the item selected in an Explorer window of its folder.
result<bool> reveal_item(const std::string &path);

} // namespace shell::win32
