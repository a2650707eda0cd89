#include "content_type.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

std::span<const std::uint8_t> bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()};
}

TEST(content_type, every_html_signature_is_recognised_with_either_terminator) {
  const char *signatures[] = {"<!DOCTYPE HTML",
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
  for (const std::string signature : signatures) {
    std::string lower = signature;
    for (auto &c : lower)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto &body :
         {signature + ">", signature + " x", lower + ">", " \t\n\r\f" + lower + " "}) {
      SCOPED_TRACE(body);
      EXPECT_EQ(shell::sniff_content_type(bytes(body)), "text/html");
    }
    for (const auto &body :
         {signature, signature + "x>", signature + "\t", "x" + signature + ">"}) {
      SCOPED_TRACE(body);
      EXPECT_EQ(shell::sniff_content_type(bytes(body)), "");
    }
  }
}

TEST(content_type, bodies_that_are_not_html_signatures) {
  const struct {
    const char *name;
    std::string_view body;
    std::string_view type;
  } cases[] = {
      {"mixed case doctype", "<!doctype Html>", "text/html"},
      {"comment", "<!-- x -->", "text/html"},
      {"comment without a blank", "<!--x-->", ""},
      {"doctype needs its one blank", "<!DOCTYPE  HTML>", ""},
      {"longer tag sharing a prefix", "<abbr>", ""},
      {"heading other than h1", "<h2>", ""},
      {"vertical tab is not white space", "\v<html>", ""},
      {"byte order mark is not white space", "\xEF\xBB\xBF<html>", ""},
      {"non-ASCII letter lookalike", "<\xC8TML>", ""},
      {"svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", ""},
      {"woff2 signature", "wOF2\x01", "application/font-woff"},
      {"woff2 signature alone", "wOF2", "application/font-woff"},
      {"woff2 signature cut short", "wOF", ""},
      {"woff2 is only a signature at the very start", " wOF2", ""},
      {"woff2 is case-sensitive", "WOF2", ""},
      {"woff1", "wOFF", ""},
      {"empty", "", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shell::sniff_content_type(bytes(c.body)), c.type);
  }
}

TEST(content_type, extensions_decide_when_the_body_is_not_recognised) {
  const struct {
    const char *path;
    std::string_view type;
  } cases[] = {
      {"a.css", "text/css"},
      {"a.less", "text/css"},
      {"a.sass", "text/css"},
      {"a.styl", "text/css"},
      {"a.csv", "text/csv"},
      {"a.html", "text/html"},
      {"a.ico", "image/vnd.microsoft.icon"},
      {"a.js", "text/javascript"},
      {"a.mjs", "text/javascript"},
      {"a.json", "application/json"},
      {"a.jsonld", "application/ld+json"},
      {"a.mp4", "video/mp4"},
      {"a.bin", "application/octet-stream"},
      {"a.rtf", "application/rtf"},
      {"a.svg", "image/svg+xml"},
      {"a.txt", "text/plain"},
      {"a.png", "text/html"},
      {"a.woff2", "text/html"},
      {"a.CSS", "text/html"},
      {"README", "text/html"},
      {"a.tar.json", "application/json"},
      {"dir.css/file", "text/html"},
      {"a.", "text/html"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(shell::content_type_of(c.path, bytes("body { color: red }")), c.type);
  }
}

TEST(content_type, svg_paths_ignore_the_body_and_other_paths_prefer_it) {
  EXPECT_EQ(shell::content_type_of("missing.svg", bytes("<!DOCTYPE html>")), "image/svg+xml");
  EXPECT_EQ(shell::content_type_of("dir/missing.svg", bytes("wOF2")), "image/svg+xml");
  EXPECT_EQ(shell::content_type_of("missing.SVG", bytes("<!DOCTYPE html>")), "text/html");
  EXPECT_EQ(shell::content_type_of("missing.css", bytes("<!DOCTYPE html>")), "text/html");
  EXPECT_EQ(shell::content_type_of("font.txt", bytes("wOF2....")), "application/font-woff");
}

} // namespace
