#pragma once

#include "shell/app_context.h"

namespace horalo {

inline constexpr std::string_view k_identifier = "org.horalo.horalo";

// Scripts, styles, fonts and fetches come from the page's own origin only; the shell adds the
// hashes of the page's inline scripts to script-src when the table is built. Styles may be inline
// (the page's style sheet and style attributes). No frames, objects, workers or base changes.
inline constexpr std::string_view k_content_security_policy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; font-src 'self'; "
    "img-src 'self' data:; connect-src 'self'; media-src 'none'; object-src 'none'; "
    "frame-src 'none'; child-src 'none'; worker-src 'none'; manifest-src 'none'; "
    "frame-ancestors 'none'; form-action 'none'; base-uri 'none'";

// Assembles the one application context from the compiled-in constants and the asset table.
shell::app_context build_app_context(shell::asset_provider assets);

} // namespace horalo
