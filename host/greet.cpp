#include "greet.h"

#include "zone_rules.h"

#include <cstdlib>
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
  if (command == "greet") {
    greet(args, reply);
    return true;
  }
  // The page's About names the edition its clocks come from; start-up has set the variable that
  // the web process reads by then.
  if (command == "zone_rules_edition") {
    reply.resolve(zone_rules_edition_in_use(std::getenv("ICU_TIMEZONE_FILES_DIR")));
    return true;
  }
  return false;
}

} // namespace horalo
