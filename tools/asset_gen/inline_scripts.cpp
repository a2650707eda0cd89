/*
 * Scans raw HTML text for inline scripts and quoted event handler values, and turns a script's
 * text into a hash source. inline_scripts moves from one "<" to the next, lets read_start_tag find
 * where a script's start tag ends, and takes the text up to the closing tag. Both scanners return
 * views into the caller's HTML, so that buffer must outlive the results. script_hash_source
 * normalises newlines on a copy before hashing, which leaves the views with the document's own
 * bytes.
 */
#include "inline_scripts.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <memory>

namespace {

// Only the text is lowered, so the prefix must be given in lower case. Callers keep at within
// text.size(), because the unsigned subtraction would wrap otherwise.
bool starts_with_ignoring_case(std::string_view text, std::size_t at, std::string_view prefix) {
  if (text.size() - at < prefix.size())
    return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i])
      return false;
  return true;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The end of a start tag (the ">" outside quotes), and whether it names a src attribute.
struct start_tag {
  std::size_t end;
  bool has_src;
};

// Looks one character back, so at must be at least 1. A tag with no closing ">" reports
// html.size() as its end.
start_tag read_start_tag(std::string_view html, std::size_t at) {
  bool has_src = false;
  char quote = 0;
  for (; at < html.size(); ++at) {
    const char c = html[at];
    if (quote) {
      if (c == quote)
        quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return {at, has_src};
    } else if (is_space(html[at - 1]) && starts_with_ignoring_case(html, at, "src")) {
      // The name must stop here too: srcset fails on its next "s", and data-src is not tried
      // because "-" precedes its src. The size test comes first so that html[after] is not read
      // past the end.
      const std::size_t after = at + 3;
      has_src = has_src || after == html.size() || html[after] == '=' || is_space(html[after]) ||
                html[after] == '>' || html[after] == '/';
    }
  }
  return {html.size(), has_src};
}

bool is_lower_letter(char c) { return c >= 'a' && c <= 'z'; }

} // namespace

std::vector<std::string_view> event_handler_attributes(std::string_view html) {
  std::vector<std::string_view> values;
  for (std::size_t at = 1; at + 3 < html.size(); ++at) {
    if (!is_space(html[at - 1]) || !starts_with_ignoring_case(html, at, "on") ||
        !is_lower_letter(html[at + 2]))
      continue;
    std::size_t end = at + 2;
    while (end < html.size() && is_lower_letter(html[end]))
      ++end;
    while (end < html.size() && is_space(html[end]))
      ++end;
    if (end >= html.size() || html[end] != '=')
      continue;
    ++end;
    while (end < html.size() && is_space(html[end]))
      ++end;
    if (end >= html.size() || (html[end] != '"' && html[end] != '\''))
      continue;
    // The value runs to the same kind of quote that opened it, so onclick="f('a')" yields f('a').
    const std::size_t close = html.find(html[end], end + 1);
    if (close == std::string_view::npos)
      break;
    values.push_back(html.substr(end + 1, close - end - 1));
    at = close;
  }
  return values;
}

namespace {

// The parser reads every CR LF and lone CR as LF before a script's text exists, and the browser
// hashes that text.
std::string with_newlines_normalised(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
      continue;
    }
    out += '\n';
    if (i + 1 < text.size() && text[i + 1] == '\n')
      ++i;
  }
  return out;
}

} // namespace

std::vector<std::string_view> inline_scripts(std::string_view html) {
  std::vector<std::string_view> scripts;
  std::size_t at = 0;
  while ((at = html.find('<', at)) != std::string_view::npos) {
    if (starts_with_ignoring_case(html, at, "<!--")) {
      const std::size_t end = html.find("-->", at + 4);
      // An unclosed comment swallows the rest of the document, which ends the search.
      at = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    // 7 is the length of "<script"; the character there must end the name, so "<scripts>" is
    // passed over.
    const std::size_t name_end = at + 7;
    if (!starts_with_ignoring_case(html, at, "<script") || name_end >= html.size() ||
        !(is_space(html[name_end]) || html[name_end] == '>' || html[name_end] == '/')) {
      ++at;
      continue;
    }
    const start_tag tag = read_start_tag(html, name_end);
    if (tag.end >= html.size())
      break;
    std::size_t close = tag.end + 1;
    while (close < html.size() && !starts_with_ignoring_case(html, close, "</script"))
      ++close;
    if (!tag.has_src)
      scripts.push_back(html.substr(tag.end + 1, close - tag.end - 1));
    // The body is skipped even when the tag has a src, so a "<" inside it is not read as markup.
    at = close;
  }
  return scripts;
}

std::string script_hash_source(std::string_view raw_script) {
  const std::string script = with_newlines_normalised(raw_script);
  std::array<guint8, 32> digest{};
  // Passed in as the buffer's capacity and set by the call to the number of bytes written.
  gsize size = digest.size();
  std::unique_ptr<GChecksum, decltype(&g_checksum_free)> checksum(g_checksum_new(G_CHECKSUM_SHA256),
                                                                  &g_checksum_free);
  g_checksum_update(checksum.get(), reinterpret_cast<const guchar *>(script.data()),
                    static_cast<gssize>(script.size()));
  g_checksum_get_digest(checksum.get(), digest.data(), &size);
  std::unique_ptr<gchar, decltype(&g_free)> encoded(g_base64_encode(digest.data(), size), &g_free);
  return std::string("'sha256-") + encoded.get() + "'";
}
