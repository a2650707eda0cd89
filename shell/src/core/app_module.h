#pragma once

#include "shell/app_context.h"
#include "shell/responder.h"

#include <string_view>

namespace shell {

// The app module: what the application is (name, version, identifier) and the shell's version.
// False for an operation it does not know.
bool answer_app_operation(const app_context &context, std::string_view operation, responder &reply);

} // namespace shell
