#pragma once

#include "shell/app_context.h"

namespace horalo {

inline constexpr std::string_view k_identifier = "org.horalo.horalo";

// Assembles the one application context from the compiled-in constants and the asset table.
shell::app_context build_app_context(shell::asset_provider assets);

} // namespace horalo
