#include "request_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::string_view k_origin = "app://localhost";
const std::string k_fffd = "\xEF\xBF\xBD";

TEST(request_path, urls_become_decoded_request_paths) {
  const struct {
    const char *name;
    std::string url;
    std::string path;
  } cases[] = {
      {"origin alone", "app://localhost", "index.html"},
      {"origin root", "app://localhost/", "index.html"},
      {"only one trailing slash goes", "app://localhost//", ""},
      {"file", "app://localhost/a/b.css", "a/b.css"},
      {"query and fragment", "app://localhost/a.css?x=/y#z", "a.css"},
      {"fragment first", "app://localhost/a.css#x?y", "a.css"},
      {"trailing slash", "app://localhost/dir/", "dir"},
      {"query after a trailing slash", "app://localhost/dir/?q", "dir"},
      {"escapes", "app://localhost/a%20b%2fc%41", "a b/cA"},
      {"escaped query mark stays", "app://localhost/a%3Fb", "a?b"},
      {"lowercase hex", "app://localhost/%c3%a9", "\xC3\xA9"},
      {"invalid escapes stay literal", "app://localhost/%zz%4%", "%zz%4%"},
      {"escaped percent is decoded once", "app://localhost/%2541", "%41"},
      {"escaped slash then trailing slash", "app://localhost/a%2F/", "a/"},
      {"lone byte", "app://localhost/%FF", k_fffd},
      {"overlong slash", "app://localhost/%C0%AF", k_fffd + k_fffd},
      {"surrogate", "app://localhost/%ED%A0%80", k_fffd + k_fffd + k_fffd},
      {"truncated sequence", "app://localhost/%E2%82x", k_fffd + "x"},
      {"above U+10FFFF", "app://localhost/%F4%90%80%80", k_fffd + k_fffd + k_fffd + k_fffd},
      {"raw invalid bytes", "app://localhost/a\xFF\xC3", "a" + k_fffd + k_fffd},
      {"four-byte sequence", "app://localhost/%F0%9F%95%92", "\xF0\x9F\x95\x92"},
      {"escaped nul", "app://localhost/a%00b", std::string("a\0b", 3)},
      {"another origin", "https://example.com/a.css", "index.html"},
      {"origin as a prefix of another host", "app://localhost.evil/a.css", "index.html"},
      {"origin with a port", "app://localhost:8080/a.css", "index.html"},
      {"relative path", "a.css", "index.html"},
      {"empty", "", "index.html"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shell::request_path_of(c.url, k_origin), c.path);
  }
}

TEST(request_path, keys_are_built_from_segments) {
  const struct {
    const char *path;
    const char *key;
  } cases[] = {
      {"index.html", "/index.html"},
      {"a/b.css", "/a/b.css"},
      {"a\\b.css", "/a/b.css"},
      {"a//b/./c/", "/a/b/c"},
      {"./a", "/a"},
      {"../a", "/../a"},
      {"a/../b", "/a/../b"},
      {"...", "/..."},
      {".a", "/.a"},
      {"", "/"},
      {".", "/"},
      {"/\\/", "/"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(shell::asset_key_of(c.path), c.key);
  }
}

} // namespace
