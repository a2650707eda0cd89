#pragma once

#include <string_view>

namespace shell {

// Whether `text` as a whole matches `pattern`, where "*" stands for any run of bytes (also none)
// and "?" for exactly one byte; every other byte stands for itself, case included. Runs in time
// proportional to the product of the lengths at worst, whatever the input.
bool glob_match(std::string_view pattern, std::string_view text) noexcept;

} // namespace shell
