#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace shell {

// A string argument of a bridge call, or nothing when it is missing or of another type.
inline std::optional<std::string> string_arg(const nlohmann::json &args, const char *name) {
  if (!args.is_object())
    return std::nullopt;
  const auto found = args.find(name);
  if (found == args.end() || !found->is_string())
    return std::nullopt;
  return found->get<std::string>();
}

} // namespace shell
