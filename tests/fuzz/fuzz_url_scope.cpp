// Any text the page hands the opener as a URL is judged without a crash, and whatever the scope
// lets through is short, visible, valid UTF-8, of one of the four shipped schemes and, for mail,
// asks for no attachment.

#include "percent_decode.h"
#include "url_scope.h"
#include "utf8.h"

#include "fuzz_authority.h"
#include "fuzz_input.h"

#include <algorithm>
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

bool names_attachment(const std::string &decoded) {
  for (const std::string_view name : {"attach", "attachment"})
    for (std::size_t at = decoded.find(name); at != std::string::npos;
         at = decoded.find(name, at + 1)) {
      std::size_t before = at;
      while (before > 0 && static_cast<unsigned char>(decoded[before - 1]) <= 0x20)
        --before;
      std::size_t after = at + name.size();
      while (after < decoded.size() && static_cast<unsigned char>(decoded[after]) <= 0x20)
        ++after;
      const bool starts = before > 0 && (decoded[before - 1] == '?' || decoded[before - 1] == '&' ||
                                         decoded[before - 1] == ';');
      const bool ends = after == decoded.size() || decoded[after] == '=' || decoded[after] == '&' ||
                        decoded[after] == ';' || decoded[after] == '?';
      if (starts && ends && decoded.find('?') < at)
        return true;
    }
  return false;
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
    require(!names_attachment(lowered_and_decoded(*seen)));
  return 0;
}
