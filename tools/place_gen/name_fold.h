#pragma once

#include <string>
#include <string_view>

namespace place_gen {

// A name as the page's search compares it: compatibility-decomposed without marks, lower case,
// ß, æ, œ, ø, ł, đ, ð, þ, ı, ħ and ə spelled out in plain letters, apostrophes dropped and every run of
// other characters that are neither letters nor digits one space, none at either end. The page
// folds what people type the same way (normalize() in place_finder.js).
std::string fold_name(std::string_view name);

} // namespace place_gen
