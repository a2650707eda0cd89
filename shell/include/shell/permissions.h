#pragma once

#include "shell/call_site.h"

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// Operations of the shell's modules and plug-ins carry this prefix ("skiff:window.minimize");
// names without it are the application's own commands.
inline constexpr std::string_view k_module_prefix = "skiff:";

// Decides whether a bridge call may run. Built once from compiled-in constants.
class permission_authority {
public:
  // Nothing when the call may run, otherwise the refusal text for the page.
  std::optional<std::string> check(std::string_view operation, const call_site &site) const;
};

} // namespace shell
