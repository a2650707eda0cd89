// Any text the page hands the opener as a URL is judged without a crash, and whatever the scope
// lets through is short, visible, valid UTF-8, of one of the four shipped schemes and, for mail,
// carries no parameter but the fields of a message (to, cc, bcc, subject, body, in-reply-to).

#include "percent_decode.h"
#include "url_scope.h"
#include "shell/utf8.h"

#include "fuzz_authority.h"
#include "fuzz_input.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace {

std::string lowered_and_decoded(std::string text) {
  for (int layer = 0; layer < 64; ++layer) {
    std::string next = shell::percent_decode(text);
    if (next == text)
      break;
    text = std::move(next);
  }
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return text;
}

// Every name between "?", "&" or ";" and the next "=" (or the end of its parameter), blanks
// around it cut, is empty or one of the fields a message is written with.
bool names_only_message_fields(const std::string &decoded) {
  const std::size_t query = decoded.find('?');
  if (query == std::string::npos)
    return true;
  std::size_t start = query + 1;
  for (;;) {
    std::size_t end = decoded.size();
    for (const char separator : {'&', ';', '?'})
      end = std::min(end, decoded.find(separator, start));
    std::string_view name = std::string_view(decoded).substr(start, end - start);
    name = name.substr(0, name.find('='));
    while (!name.empty() && static_cast<unsigned char>(name.front()) <= 0x20)
      name.remove_prefix(1);
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= 0x20)
      name.remove_suffix(1);
    if (!name.empty() && name != "to" && name != "cc" && name != "bcc" && name != "subject" &&
        name != "body" && name != "in-reply-to")
      return false;
    if (end == decoded.size())
      return true;
    start = end + 1;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const shell::permission_authority &authority = fuzz_authority();
  const std::string_view url(reinterpret_cast<const char *>(data), size);
  const auto seen = shell::url_for_scope(url);
  const bool opens = authority.url_in_scope("opener", url);
  require(!opens || seen);
  if (!seen)
    return 0;

  require(seen->size() == url.size() && seen->size() <= shell::k_max_scope_url_bytes);
  require(shell::is_valid_utf8(*seen));
  require(std::none_of(seen->begin(), seen->end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  }));
  // U+2000 to U+203F are E2 80 xx; the spaces, marks, separators and bidi embeddings among them
  // (U+2000-U+200F, U+2028-U+202F) never pass.
  for (std::size_t at = seen->find("\xE2\x80"); at != std::string::npos;
       at = seen->find("\xE2\x80", at + 1)) {
    const auto third = static_cast<unsigned char>((*seen)[at + 2]);
    require(third > 0x8F && (third < 0xA8 || third > 0xAF));
  }
  if (!opens)
    return 0;
  const std::string_view scheme = std::string_view(*seen).substr(0, seen->find(':'));
  require(scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel");
  if (scheme == "mailto")
    require(names_only_message_fields(lowered_and_decoded(*seen)));
  return 0;
}
