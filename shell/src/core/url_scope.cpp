#include "url_scope.h"

#include "glob.h"

#include <algorithm>
#include <optional>
#include <string>

namespace shell {
namespace {

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char to_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Patterns are ours and may hold wildcards in the scheme, so only its letters are lowered.
std::string lower_scheme(std::string_view pattern) {
  std::string result(pattern);
  const std::size_t colon = pattern.find(':');
  if (colon == std::string_view::npos)
    return result;
  std::transform(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(colon),
                 result.begin(), to_lower);
  return result;
}

} // namespace

// A desktop handler trims or splits at blanks and control characters, so a URL holding any is
// refused instead of being read one way here and another way there.
std::optional<std::string> url_for_scope(std::string_view url) {
  const bool has_blank_or_control = std::any_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
  if (has_blank_or_control)
    return std::nullopt;
  const std::size_t colon = url.find(':');
  if (colon == 0 || colon == std::string_view::npos || !is_alpha(url[0]))
    return std::nullopt;
  std::string result(url);
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = url[i];
    if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.')
      return std::nullopt;
    result[i] = to_lower(c);
  }
  return result;
}

bool url_matches_any(std::span<const std::string_view> patterns, std::string_view url) {
  return std::any_of(patterns.begin(), patterns.end(), [url](std::string_view pattern) {
    return glob_match(lower_scheme(pattern), url);
  });
}

} // namespace shell
