#pragma once

#include <string>

namespace place_gen {

// A country's English name as ICU's locale data gives it ("United Kingdom" for GB), or empty when
// the data has none for the code.
std::string english_country_name(const std::string &code);

} // namespace place_gen
