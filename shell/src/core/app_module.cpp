/*
 * Answers the app operations that need nothing but the application context, each with a string.
 */
#include "app_module.h"

#include <string>

namespace shell {

bool answer_app_operation(const app_context &context, std::string_view op, responder &reply) {
  if (op == "name") {
    reply.resolve(std::string(context.package.name));
  } else if (op == "version") {
    const auto &v = context.package.version;
    reply.resolve(std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                  std::to_string(v.patch));
  } else if (op == "shell_version") {
    reply.resolve(std::string(k_shell_version));
  } else if (op == "identifier") {
    reply.resolve(std::string(context.config.id.identifier));
  } else {
    // The responder is still unanswered here, so the caller can pass the operation on or reject
    // it.
    return false;
  }
  return true;
}

} // namespace shell
