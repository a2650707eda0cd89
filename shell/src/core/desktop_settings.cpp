#include "shell/desktop_settings.h"

namespace shell {

color_scheme color_scheme_from_portal(std::uint32_t value) {
  switch (value) {
  case 1:
    return color_scheme::prefer_dark;
  case 2:
    return color_scheme::prefer_light;
  default:
    return color_scheme::no_preference;
  }
}

std::optional<clock_format> clock_format_from(std::string_view value) {
  if (value == "12h")
    return clock_format::hours_12;
  if (value == "24h")
    return clock_format::hours_24;
  return std::nullopt;
}

std::string_view clock_format_name(clock_format format) {
  return format == clock_format::hours_12 ? "12h" : "24h";
}

std::optional<std::string> light_theme_variant(std::string_view theme) {
  for (std::string_view suffix : {"-dark", "-Dark"})
    if (theme.size() > suffix.size() && theme.ends_with(suffix))
      return std::string(theme.substr(0, theme.size() - suffix.size()));
  return std::nullopt;
}

} // namespace shell
