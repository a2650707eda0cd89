/*
 * Dumps a JSON value as compact text, then copies it byte by byte, escaping what could end or
 * break the script around it.
 */
#include "script_json.h"

#include <exception>

namespace shell {

std::string encode_for_script(const nlohmann::json &value, script_text form) {
  std::string text;
  try {
    text = value.dump(-1, ' ', form == script_text::ascii, nlohmann::json::error_handler_t::replace);
  } catch (const std::exception &) {
    // Still a valid script expression, so the caller can splice it in.
    return "null";
  }
  // These bytes only occur inside JSON strings, where a \u escape means the same character.
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '<') {
      out += "\\u003c";
    } else if (c == '>') {
      out += "\\u003e";
    } else if (c == '&') {
      out += "\\u0026";
    } else if (c == '\xE2' && at + 2 < text.size() && text[at + 1] == '\x80' &&
               (text[at + 2] == '\xA8' || text[at + 2] == '\xA9')) {
      // U+2028 is E2 80 A8 and U+2029 is E2 80 A9; other sequences starting with E2 are copied
      // unchanged.
      out += text[at + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      at += 2;
    } else {
      out += c;
    }
  }
  return out;
}

} // namespace shell
