#pragma once

#include "shell/responder.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace shell {

// The application's own commands. Returns false for a name it does not know; the shell then
// rejects the call with command_not_found_error.
using command_handler =
    std::function<bool(std::string_view command, const nlohmann::json &args, responder &reply)>;

// The handler an application gets before it installs its own: it knows no commands.
inline bool no_commands(std::string_view, const nlohmann::json &, responder &) { return false; }

inline std::string command_not_found_error(std::string_view command) {
  return "command " + std::string(command) + " not found";
}

inline std::string invalid_args_error(std::string_view command, std::string_view argument,
                                      std::string_view reason) {
  return "invalid args `" + std::string(argument) + "` for command `" + std::string(command) +
         "`: " + std::string(reason);
}

} // namespace shell
