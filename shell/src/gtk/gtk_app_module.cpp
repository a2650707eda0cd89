#include "gtk_modules.h"

#include <string>

namespace shell::gtk {

bool run_app_operation(const view_state &view, const module_call &call, responder &reply) {
  const app_context &context = view.runtime->context;
  const std::string_view op = call.operation;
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
    return false;
  }
  return true;
}

} // namespace shell::gtk
