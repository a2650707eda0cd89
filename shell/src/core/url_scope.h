#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shell {

// No desktop handler needs more; a longer URL is refused rather than cut somewhere unseen.
inline constexpr std::size_t k_max_scope_url_bytes = 8 * 1024;

// The URL as scope patterns see it, with its scheme in lower case (schemes ignore case), or
// nothing when no pattern may match it: it has no valid scheme, is longer than
// k_max_scope_url_bytes, is not valid UTF-8, holds a blank or a Unicode control, format (bidi)
// or separator character anywhere, or is a mailto: URL with a parameter other than to, cc, bcc,
// subject, body and in-reply-to.
std::optional<std::string> url_for_scope(std::string_view url);

// Whether one of the glob patterns matches the whole of a URL from url_for_scope.
bool url_matches_any(std::span<const std::string_view> patterns, std::string_view url);

} // namespace shell
