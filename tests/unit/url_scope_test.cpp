// Which URLs the opener may hand to the desktop's default handler.

#include "permissions_data.h"
#include "shell/permissions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

struct url_case {
  std::string_view name;
  std::string_view url;
  bool opens;
};

TEST(opener_url_scope, opens_web_and_mail_addresses_only) {
  const shell::permission_authority authority = horalo::make_permission_authority();
  const std::string long_url = "https://example.com/" + std::string(100'000, 'a');
  const std::vector<url_case> cases{
      {"http", "http://example.com/", true},
      {"https with query and fragment", "https://example.com/a?b=c#d", true},
      {"mailto", "mailto:someone@example.com", true},
      {"tel", "tel:+49301234567", true},
      {"scheme in capitals", "HTTPS://EXAMPLE.COM", true},
      {"scheme in mixed case", "Http://example.com", true},
      {"very long", long_url, true},
      {"file", "file:///etc/passwd", false},
      {"javascript", "javascript:alert(1)", false},
      {"javascript wrapping http", "javascript:http://example.com", false},
      {"smb", "smb://server/share", false},
      {"data", "data:text/html,<script>alert(1)</script>", false},
      {"ftp", "ftp://example.com", false},
      {"http with one slash", "http:/example.com", false},
      {"http without slashes", "http:example.com", false},
      {"scheme with a prefix", "xhttp://example.com", false},
      {"scheme with a suffix", "https2://example.com", false},
      {"no scheme", "example.com", false},
      {"relative", "//example.com", false},
      {"empty", "", false},
      {"leading space", " http://example.com", false},
      {"leading tab", "\thttp://example.com", false},
      {"leading NUL", "\0http://example.com"sv, false},
      {"trailing newline", "http://example.com\n", false},
      {"space inside", "http://example.com/a b", false},
      {"NUL inside", "http://example.com\0.evil"sv, false},
      {"DEL inside", "https://example.com/\x7f", false},
      {"leading no-break space", "\xc2\xa0http://example.com", false},
  };
  for (const url_case &c : cases)
    EXPECT_EQ(authority.url_in_scope("opener", c.url), c.opens) << c.name;
}

TEST(opener_url_scope, only_the_opener_has_a_url_scope) {
  const shell::permission_authority authority = horalo::make_permission_authority();
  for (std::string_view plugin : {"window"sv, "Opener"sv, ""sv})
    EXPECT_FALSE(authority.url_in_scope(plugin, "https://example.com")) << plugin;
  EXPECT_FALSE(shell::permission_authority().url_in_scope("opener", "https://example.com"));
}

TEST(opener_url_scope, a_denial_in_any_scope_wins_and_schemes_must_be_real) {
  constexpr std::array k_web{"https://*"sv};
  constexpr std::array k_blocked{"https://blocked.example/*"sv};
  constexpr std::array k_any_scheme{"*:*"sv};
  const std::array<shell::plugin_scope, 2> scopes{
      shell::plugin_scope{"opener", k_web, {}},
      shell::plugin_scope{"opener", k_any_scheme, k_blocked},
  };
  const shell::permission_authority authority(shell::grant_table{.plugin_scopes = scopes});
  EXPECT_TRUE(authority.url_in_scope("opener", "https://example.com/x"));
  EXPECT_TRUE(authority.url_in_scope("opener", "tel:123"));
  EXPECT_FALSE(authority.url_in_scope("opener", "https://blocked.example/x"));
  EXPECT_FALSE(authority.url_in_scope("opener", "HTTPS://blocked.example/x"));
  // Even a pattern for any scheme matches real schemes only.
  EXPECT_FALSE(authority.url_in_scope("opener", "ht%74ps://blocked.example/x"));
  EXPECT_FALSE(authority.url_in_scope("opener", "1tel:123"));
}

} // namespace
