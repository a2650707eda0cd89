#pragma once

#include "shell/app_context.h"
#include "shell/result.h"

#include <cstddef>
#include <functional>
#include <string>
#include <variant>

namespace shell {

enum class context_failure { thread_not_started, builder_failed };

struct context_thread_error {
  context_failure kind;
  std::string message;
};

// Runs `build` on a new thread with the given name and a stack of stack_bytes reserved up front,
// waits for it and hands back its context.
std::variant<app_context, context_thread_error>
build_context_on_thread(const char *thread_name, std::size_t stack_bytes,
                        const std::function<app_context()> &build);

} // namespace shell
