#pragma once

#include "shell/commands.h"

namespace horalo {

// The application's command table: `greet` is its only command.
bool handle_command(std::string_view command, const nlohmann::json &args, shell::responder &reply);

} // namespace horalo
