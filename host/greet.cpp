#include "greet.h"

#include <string>

namespace horalo {
namespace {

void greet(const nlohmann::json &args, shell::responder &reply) {
  const auto name = args.find("name");
  if (name == args.end() || !name->is_string()) {
    const char *reason = name == args.end() ? "missing required key name" : "expected a string";
    reply.reject(shell::invalid_args_error("greet", "name", reason));
    return;
  }
  reply.resolve("Hello, " + name->get<std::string>() +
                "! This greeting was sent from the native side!");
}

} // namespace

bool handle_command(std::string_view command, const nlohmann::json &args, shell::responder &reply) {
  if (command != "greet")
    return false;
  greet(args, reply);
  return true;
}

} // namespace horalo
