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
  const std::string k_longest_url = "https://example.com/" + std::string(8192 - 20, 'a');
  const std::vector<url_case> cases{
      {"http", "http://example.com/", true},
      {"https with query and fragment", "https://example.com/a?b=c#d", true},
      {"mailto", "mailto:someone@example.com", true},
      {"tel", "tel:+49301234567", true},
      {"scheme in capitals", "HTTPS://EXAMPLE.COM", true},
      {"scheme in mixed case", "Http://example.com", true},
      {"8 KiB exactly", k_longest_url, true},
      {"over 8 KiB", k_longest_url + "a", false},
      {"very long", long_url, false},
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

// Mail clients that attach local files named in a mailto: URL would send them without a word.
TEST(opener_url_scope, mailto_urls_that_ask_for_attachments_are_refused) {
  const shell::permission_authority authority = horalo::make_permission_authority();
  const std::vector<url_case> cases{
      {"plain mail", "mailto:a@example.com?subject=Hi&body=See%20you", true},
      {"attach named in a body", "mailto:a@example.com?body=please%20attach%20it", true},
      {"a longer name is no message field either", "mailto:a@example.com?attached=1", false},
      {"attach", "mailto:a@example.com?attach=/home/u/.ssh/id_rsa", false},
      {"attachment", "mailto:a@example.com?attachment=/etc/passwd", false},
      {"after another parameter", "mailto:a@example.com?subject=x&attach=/etc/passwd", false},
      {"after a semicolon", "mailto:a@example.com?subject=x;attach=/etc/passwd", false},
      {"capitals", "mailto:a@example.com?ATTACH=/etc/passwd", false},
      {"mixed case", "mailto:a@example.com?AttachMent=/etc/passwd", false},
      {"scheme in capitals", "MAILTO:a@example.com?attach=/etc/passwd", false},
      {"escaped letter", "mailto:a@example.com?%61ttach=/etc/passwd", false},
      {"escaped in capitals", "mailto:a@example.com?%41TTACH=/etc/passwd", false},
      {"escaped twice", "mailto:a@example.com?%2561ttach=/etc/passwd", false},
      {"escaped question mark", "mailto:a@example.com%3Fattach=/etc/passwd", false},
      {"escaped ampersand", "mailto:a@example.com?subject=x%26attach=/etc/passwd", false},
      {"without a value", "mailto:a@example.com?attach", false},
      {"blank before the equals sign", "mailto:a@example.com?attach%20=/etc/passwd", false},
      {"no recipient", "mailto:?attach=/etc/passwd", false},
  };
  for (const url_case &c : cases)
    EXPECT_EQ(authority.url_in_scope("opener", c.url), c.opens) << c.name;
}

// Some clients put a file named by "insert" into the body, and who knows what else they read: a
// mail address opens only with the fields a message is written with.
TEST(opener_url_scope, mailto_urls_carry_only_the_fields_of_a_message) {
  const shell::permission_authority authority = horalo::make_permission_authority();
  const std::vector<url_case> cases{
      {"every field",
       "mailto:a@example.com?to=b@example.com&cc=c@example.com&bcc=d@example.com&subject=Hi"
       "&body=See%20you&in-reply-to=%3Cid@example.com%3E",
       true},
      {"fields in capitals", "MAILTO:a@example.com?SUBJECT=Hi&In-Reply-To=x&Cc=b@example.com",
       true},
      {"an escaped field name", "mailto:a@example.com?%73ubject=Hi", true},
      {"an equals sign in a value", "mailto:a@example.com?body=a=b", true},
      {"empty parameters", "mailto:a@example.com?&subject=x&", true},
      {"no parameters", "mailto:a@example.com?", true},
      {"insert", "mailto:a@example.com?insert=/etc/passwd", false},
      {"insert after a body", "mailto:a@example.com?body=hi&insert=/etc/passwd", false},
      {"insert in capitals", "mailto:a@example.com?INSERT=/etc/passwd", false},
      {"insert escaped", "mailto:a@example.com?%69nsert=/etc/passwd", false},
      {"insert escaped twice", "mailto:a@example.com?%2569nsert=/etc/passwd", false},
      {"insert after a semicolon", "mailto:a@example.com?subject=x;insert=/etc/passwd", false},
      {"insert hidden in an escaped body", "mailto:a@example.com?body=x%26insert%3D/etc/passwd",
       false},
      {"insert with a blank before the equals sign", "mailto:a@example.com?insert%20=/etc/passwd",
       false},
      {"a name behind an escaped zero-width space",
       "mailto:a@example.com?%E2%80%8Battach=/etc/passwd", false},
      {"any other parameter", "mailto:a@example.com?x-mailer=1", false},
      {"a parameter without a value", "mailto:a@example.com?subject=x&keep", false},
      // A client that decodes twice reads what follows the & as a parameter of its own.
      {"an escaped & in a body", "mailto:a@example.com?body=Tom%20%26%20Jerry", false},
      {"other schemes keep their queries", "https://example.com/?insert=/etc/passwd", true},
  };
  for (const url_case &c : cases)
    EXPECT_EQ(authority.url_in_scope("opener", c.url), c.opens) << c.name;
}

// A handler may drop, split at or reorder around characters the user cannot see, so the address
// opened would not be the one shown.
TEST(opener_url_scope, hidden_unicode_characters_are_refused) {
  const shell::permission_authority authority = horalo::make_permission_authority();
  const std::vector<url_case> cases{
      {"letters beyond ASCII", "https://example.com/caf\xC3\xA9/\xE6\x97\xA5", true},
      {"escaped bidi override stays escaped", "https://example.com/%E2%80%AE", true},
      {"right-to-left override", "https://example.com/\xE2\x80\xAEgpj.exe", false},
      {"right-to-left mark", "https://example.com/\xE2\x80\x8F", false},
      {"right-to-left isolate", "https://example.com/\xE2\x81\xA7", false},
      {"arabic letter mark", "https://example.com/\xD8\x9C", false},
      {"zero-width space", "https://exa\xE2\x80\x8Bmple.com/", false},
      {"soft hyphen", "https://exa\xC2\xADmple.com/", false},
      {"byte order mark", "https://example.com/\xEF\xBB\xBF", false},
      {"next line (C1 control)", "https://example.com/\xC2\x85x", false},
      {"line separator", "https://example.com/\xE2\x80\xA8x", false},
      {"paragraph separator", "https://example.com/\xE2\x80\xA9x", false},
      {"narrow no-break space", "https://example.com/a\xE2\x80\xAFx", false},
      {"medium mathematical space", "https://example.com/a\xE2\x81\x9Fx", false},
      {"no-break space inside",
       "https://example.com/a\xC2\xA0"
       "b",
       false},
      {"ideographic space",
       "https://example.com/a\xE3\x80\x80"
       "b",
       false},
      {"language tag", "https://example.com/\xF3\xA0\x80\x81", false},
      {"invalid UTF-8", "https://example.com/\xFF", false},
      {"truncated sequence", "https://example.com/\xE2\x80", false},
      {"hidden in a mail address", "mailto:a\xE2\x80\xAE@example.com", false},
  };
  for (const url_case &c : cases)
    EXPECT_EQ(authority.url_in_scope("opener", c.url), c.opens) << c.name;
}

// Schemes ignore case, so the shipped patterns must refuse the dangerous ones in any spelling.
TEST(opener_url_scope, upper_case_schemes_meet_the_shipped_patterns) {
  const shell::permission_authority authority = horalo::make_permission_authority();
  const std::vector<url_case> cases{
      {"JAVASCRIPT", "JAVASCRIPT:alert(1)", false},
      {"JavaScript", "JavaScript:alert(1)", false},
      {"JAVASCRIPT wrapping HTTPS", "JAVASCRIPT:https://example.com", false},
      {"FILE", "FILE:///etc/passwd", false},
      {"DATA", "DATA:text/html,x", false},
      {"VBSCRIPT", "VBSCRIPT:msgbox", false},
      {"SMB", "SMB://server/share", false},
      {"HTTP", "HTTP://example.com/", true},
      {"HTTPS", "HTTPS://example.com/", true},
      {"MAILTO", "MAILTO:a@example.com", true},
      {"TEL", "TEL:+49301234567", true},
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
