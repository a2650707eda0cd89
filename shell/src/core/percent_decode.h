#pragma once

#include <string>
#include <string_view>

namespace shell {

// Turns every "%XY" with two hex digits into its byte; any other "%" stays as it is. The result
// may be any bytes, valid UTF-8 or not.
std::string percent_decode(std::string_view text);

} // namespace shell
