#include "url_scope.h"

#include "glob.h"
#include "percent_decode.h"
#include "shell/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace shell {
namespace {

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char to_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Patterns are ours and may hold wildcards in the scheme, so only its letters are lowered.
std::string lower_scheme(std::string_view pattern) {
  std::string result(pattern);
  const std::size_t colon = pattern.find(':');
  if (colon == std::string_view::npos)
    return result;
  std::transform(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(colon),
                 result.begin(), to_lower);
  return result;
}

// Unicode's controls (Cc), format characters (Cf, the bidi controls among them) and separators
// (Zs, Zl, Zp), as closed ranges of code points.
constexpr std::array<std::pair<char32_t, char32_t>, 25> k_hidden_ranges{{
    {0x0000, 0x0020},   {0x007F, 0x00A0},   {0x00AD, 0x00AD},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},
    {0x08E2, 0x08E2},   {0x1680, 0x1680},   {0x180E, 0x180E},   {0x2000, 0x200F},
    {0x2028, 0x202F},   {0x205F, 0x2064},   {0x2066, 0x206F},   {0x3000, 0x3000},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
}};

bool is_hidden(char32_t code_point) {
  return std::any_of(k_hidden_ranges.begin(), k_hidden_ranges.end(),
                     [code_point](const auto &range) {
                       return code_point >= range.first && code_point <= range.second;
                     });
}

// Decodes valid UTF-8 one code point at a time.
char32_t next_code_point(std::string_view text, std::size_t &at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80)
    return lead;
  const std::size_t trailing = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  char32_t value = lead & (0x3F >> trailing);
  for (std::size_t k = 0; k < trailing && at < text.size(); ++k)
    value = (value << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  return value;
}

// A desktop handler trims, splits or reorders at such characters, so a URL holding any is read
// one way here and another way there.
bool holds_hidden_character(std::string_view url) {
  for (std::size_t at = 0; at < url.size();)
    if (is_hidden(next_code_point(url, at)))
      return true;
  return false;
}

// Escapes may be decoded more than once on the way to a mail client, so names are compared with
// every layer removed.
std::string fully_decoded(std::string_view text) {
  std::string current(text);
  for (;;) {
    std::string next = percent_decode(current);
    if (next == current)
      return current;
    current = std::move(next);
  }
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20)
    text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20)
    text.remove_suffix(1);
  return text;
}

// Mail clients read more than they show: some attach local files named by "attach" or
// "attachment", some put a file named by "insert" into the body. Only the fields a message is
// written with may come along.
constexpr std::array<std::string_view, 6> k_mail_parameters{"to",      "cc",   "bcc",
                                                            "subject", "body", "in-reply-to"};

bool holds_other_mail_parameter(std::string_view lowered_mailto) {
  const std::string decoded = fully_decoded(lowered_mailto);
  const std::size_t query = decoded.find('?');
  if (query == std::string::npos)
    return false;
  std::string_view rest = std::string_view(decoded).substr(query + 1);
  while (true) {
    const std::size_t end = rest.find_first_of("&;?");
    std::string_view parameter = rest.substr(0, end);
    std::string name(trimmed(parameter.substr(0, parameter.find('='))));
    std::transform(name.begin(), name.end(), name.begin(), to_lower);
    if (!name.empty() && std::find(k_mail_parameters.begin(), k_mail_parameters.end(), name) ==
                             k_mail_parameters.end())
      return true;
    if (end == std::string_view::npos)
      return false;
    rest.remove_prefix(end + 1);
  }
}

} // namespace

std::optional<std::string> url_for_scope(std::string_view url) {
  if (url.size() > k_max_scope_url_bytes || !is_valid_utf8(url) || holds_hidden_character(url))
    return std::nullopt;
  const std::size_t colon = url.find(':');
  if (colon == 0 || colon == std::string_view::npos || !is_alpha(url[0]))
    return std::nullopt;
  std::string result(url);
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = url[i];
    if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.')
      return std::nullopt;
    result[i] = to_lower(c);
  }
  if (std::string_view(result).starts_with("mailto:") && holds_other_mail_parameter(result))
    return std::nullopt;
  return result;
}

bool url_matches_any(std::span<const std::string_view> patterns, std::string_view url) {
  return std::any_of(patterns.begin(), patterns.end(), [url](std::string_view pattern) {
    return glob_match(lower_scheme(pattern), url);
  });
}

} // namespace shell
