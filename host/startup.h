#pragma once

#include "shell/app_context.h"
#include "shell/launch.h"

#include <functional>

namespace horalo {

using context_builder = std::function<shell::app_context()>;

// The whole life of the application: builds the context on its own thread, opens the main
// window and runs until it closes. Returns the exit status: 0 after the window closed, 101
// after a failure, which it has reported on stderr. A start that has made its single-instance
// claim already hands it in.
int run_application(const context_builder &build_context, shell::claimed_instance claim = {});

// The context from the compiled-in configuration and asset table.
shell::app_context build_shipped_context();

} // namespace horalo
