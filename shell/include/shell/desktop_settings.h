#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The desktop's light or dark choice, as the Settings portal publishes it
// (org.freedesktop.appearance color-scheme: 0 none, 1 dark, 2 light).
enum class color_scheme { no_preference, prefer_dark, prefer_light };

color_scheme color_scheme_from_portal(std::uint32_t value);

// The desktop's clock, as org.gnome.desktop.interface clock-format names it.
enum class clock_format { hours_24, hours_12 };

// Nothing for a value the desktop does not define; the caller keeps 24 hours then.
std::optional<clock_format> clock_format_from(std::string_view value);

// "12h" or "24h": the value the page sees.
std::string_view clock_format_name(clock_format format);

// The light variant of a GTK theme named as dark ("Adwaita-dark" -> "Adwaita"), or nothing
// when the name does not say dark.
std::optional<std::string> light_theme_variant(std::string_view theme);

} // namespace shell
