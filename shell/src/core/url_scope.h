#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shell {

// The URL as scope patterns see it, with its scheme in lower case (schemes ignore case), or
// nothing when no pattern may match it: it has no valid scheme, or holds a space or a control
// character anywhere.
std::optional<std::string> url_for_scope(std::string_view url);

// Whether one of the glob patterns matches the whole of a URL from url_for_scope.
bool url_matches_any(std::span<const std::string_view> patterns, std::string_view url);

} // namespace shell
