#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace shell {

enum class script_text { utf8, ascii };

// JSON text that is safe to splice into a script, whether evaluated in the page or generated into
// a module at build time: besides JSON's own escapes, "<", ">", "&", U+2028 and U+2029 are
// written as \u escapes. Invalid UTF-8 becomes U+FFFD. With script_text::ascii every character
// beyond ASCII is a \u escape too: engines keep an all-ASCII source in one byte a character.
std::string encode_for_script(const nlohmann::json &value, script_text form = script_text::utf8);

} // namespace shell
