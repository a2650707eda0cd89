#pragma once

#include <string>
#include <string_view>

namespace shell {

bool is_valid_utf8(std::string_view bytes) noexcept;

// Replaces each maximal ill-formed subsequence with U+FFFD, the way browsers decode text, so the
// result is always valid UTF-8 and valid input comes back unchanged.
std::string to_valid_utf8(std::string_view bytes);

} // namespace shell
