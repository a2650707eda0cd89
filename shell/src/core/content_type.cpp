#include "content_type.h"

#include <array>
#include <cstddef>
#include <utility>

namespace shell {
namespace {

// Compared with ASCII letters case-insensitive, and each must be followed by ">" or a blank.
constexpr std::string_view k_html_signatures[] = {"<!DOCTYPE HTML",
                                                  "<HTML",
                                                  "<HEAD",
                                                  "<SCRIPT",
                                                  "<IFRAME",
                                                  "<H1",
                                                  "<DIV",
                                                  "<FONT",
                                                  "<TABLE",
                                                  "<A",
                                                  "<STYLE",
                                                  "<TITLE",
                                                  "<B",
                                                  "<BODY",
                                                  "<BR",
                                                  "<P",
                                                  "<!--"};

constexpr std::string_view k_woff2_signature = "wOF2";

constexpr std::array<std::pair<std::string_view, std::string_view>, 16> k_extension_types = {{
    {"css", "text/css"},
    {"less", "text/css"},
    {"sass", "text/css"},
    {"styl", "text/css"},
    {"csv", "text/csv"},
    {"html", "text/html"},
    {"ico", "image/vnd.microsoft.icon"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"json", "application/json"},
    {"jsonld", "application/ld+json"},
    {"mp4", "video/mp4"},
    {"bin", "application/octet-stream"},
    {"rtf", "application/rtf"},
    {"svg", "image/svg+xml"},
    {"txt", "text/plain"},
}};

constexpr std::string_view k_default_type = "text/html";

constexpr bool is_sniff_white_space(std::uint8_t byte) noexcept {
  return byte == 0x09 || byte == 0x0A || byte == 0x0C || byte == 0x0D || byte == 0x20;
}

bool starts_with_signature(std::span<const std::uint8_t> bytes,
                           std::string_view signature) noexcept {
  if (bytes.size() <= signature.size())
    return false;
  for (std::size_t i = 0; i < signature.size(); ++i) {
    const auto expected = static_cast<std::uint8_t>(signature[i]);
    const bool letter = expected >= 'A' && expected <= 'Z';
    const std::uint8_t actual = letter ? static_cast<std::uint8_t>(bytes[i] & 0xDF) : bytes[i];
    if (actual != expected)
      return false;
  }
  const std::uint8_t terminator = bytes[signature.size()];
  return terminator == ' ' || terminator == '>';
}

bool starts_with_bytes(std::span<const std::uint8_t> bytes, std::string_view prefix) noexcept {
  if (bytes.size() < prefix.size())
    return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (bytes[i] != static_cast<std::uint8_t>(prefix[i]))
      return false;
  return true;
}

} // namespace

std::string_view sniff_content_type(std::span<const std::uint8_t> body) noexcept {
  if (starts_with_bytes(body, k_woff2_signature))
    return "application/font-woff";
  std::size_t skip = 0;
  while (skip < body.size() && is_sniff_white_space(body[skip]))
    ++skip;
  const auto rest = body.subspan(skip);
  for (const auto signature : k_html_signatures)
    if (starts_with_signature(rest, signature))
      return "text/html";
  return {};
}

std::string_view content_type_for_extension(std::string_view path) noexcept {
  const auto dot = path.rfind('.');
  if (dot == std::string_view::npos)
    return k_default_type;
  const auto extension = path.substr(dot + 1);
  for (const auto &[name, type] : k_extension_types)
    if (name == extension)
      return type;
  return k_default_type;
}

std::string_view content_type_of(std::string_view served_key,
                                 std::span<const std::uint8_t> body) noexcept {
  if (served_key.ends_with(".svg"))
    return content_type_for_extension(served_key);
  if (const auto sniffed = sniff_content_type(body); !sniffed.empty())
    return sniffed;
  return content_type_for_extension(served_key);
}

} // namespace shell
