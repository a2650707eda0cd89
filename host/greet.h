#pragma once

#include "shell/commands.h"

namespace horalo {

// The application's command table: `greet`, and `zone_rules_edition` (the tz database edition the
// web engine's clocks use, "2025b").
bool handle_command(std::string_view command, const nlohmann::json &args, shell::responder &reply);

} // namespace horalo
