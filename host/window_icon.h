#pragma once

#include "shell/app_context.h"

namespace horalo {

// The box glyph as a 250 x 250 straight-alpha RGBA image, generated at build time from
// data/icons/horalo.svg; the pixels stay in the executable's read-only data.
shell::rgba_image default_window_icon() noexcept;

} // namespace horalo
