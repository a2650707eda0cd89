#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace shell {

// JSON text that is safe to splice into a script, whether evaluated in the page or generated into
// a module at build time: besides JSON's own escapes, "<", ">", "&", U+2028 and U+2029 are
// written as \u escapes. Invalid UTF-8 becomes U+FFFD.
std::string encode_for_script(const nlohmann::json &value);

} // namespace shell
