// The page's content security policy: our rules plus the hashes of the page's inline scripts.

#include "app_config.h"
#include "content_policy.h"
#include "page_assets.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace std::string_view_literals;

TEST(content_policy, hashes_join_the_script_directive) {
  constexpr std::array k_hashes{"'sha256-AAA='"sv, "'sha256-BBB='"sv};
  const struct {
    const char *name;
    std::string_view policy;
    std::span<const std::string_view> hashes;
    const char *expected;
  } cases[] = {
      {"added to script-src", "default-src 'self'; script-src 'self'; base-uri 'none'", k_hashes,
       "default-src 'self'; script-src 'self' 'sha256-AAA=' 'sha256-BBB='; base-uri 'none'"},
      {"a directive of its own when there is none", "default-src 'self'", k_hashes,
       "default-src 'self'; script-src 'self' 'sha256-AAA=' 'sha256-BBB='"},
      {"script-src-elem is another directive", "script-src-elem 'self'", k_hashes,
       "script-src-elem 'self'; script-src 'self' 'sha256-AAA=' 'sha256-BBB='"},
      {"blanks and empty directives tidied", " script-src 'self' ;; img-src 'self' ", k_hashes,
       "script-src 'self' 'sha256-AAA=' 'sha256-BBB='; img-src 'self'"},
      {"no hashes", "script-src 'self'", {}, "script-src 'self'"},
      {"no policy stays none", "", k_hashes, ""},
      {"blank policy stays none", "  ", k_hashes, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shell::policy_with_script_hashes(c.policy, c.hashes), c.expected);
  }
}

std::string read_page(const char *name) {
  std::ifstream in(std::filesystem::path(HORALO_PAGE_DIR) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An independent reading of the document: each "<script>" without attributes up to "</script>".
// The text of every script element without a src, classic or module.
std::vector<std::string> bare_inline_scripts(const std::string &html) {
  std::vector<std::string> scripts;
  for (std::size_t at = html.find("<script"); at != std::string::npos;
       at = html.find("<script", at + 1)) {
    const std::size_t tag_end = html.find('>', at);
    if (tag_end == std::string::npos)
      break;
    if (html.substr(at, tag_end - at).find(" src=") != std::string::npos)
      continue;
    const std::size_t start = tag_end + 1;
    scripts.push_back(html.substr(start, html.find("</script>", start) - start));
  }
  return scripts;
}

std::string sha256_source(const std::string &text) {
  std::array<guint8, 32> digest{};
  gsize size = digest.size();
  GChecksum *checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar *>(text.data()),
                    static_cast<gssize>(text.size()));
  g_checksum_get_digest(checksum, digest.data(), &size);
  g_checksum_free(checksum);
  gchar *encoded = g_base64_encode(digest.data(), size);
  std::string source = std::string("'sha256-") + encoded + "'";
  g_free(encoded);
  return source;
}

// The table is built from whatever index.html holds, so its hashes follow every edit of the page.
TEST(content_policy, the_shipped_page_names_the_hash_of_its_inline_script) {
  const shell::asset_provider assets(horalo::page_assets());
  const std::string document = read_page("index.html");
  ASSERT_FALSE(document.empty()) << "page/index.html is missing";
  const auto scripts = bare_inline_scripts(document);
  ASSERT_FALSE(scripts.empty()) << "the page has no inline script";
  const auto hashes = assets.hashes_for_page("/index.html");
  for (const auto &script : scripts) {
    const std::string expected = sha256_source(script);
    EXPECT_NE(std::find(hashes.begin(), hashes.end(), expected), hashes.end())
        << "no hash for the inline script; the table has " << hashes.size();
  }
  EXPECT_TRUE(assets.hashes_for_page("/Rubik-Bold.woff2").empty());
  EXPECT_TRUE(assets.hashes_for_page("/missing.html").empty());
}

// A handler attribute runs only when the policy names the hash of its value, the text between the
// quotes, and says 'unsafe-hashes'; the board's right-click guard is one.
TEST(content_policy, the_shipped_policy_names_the_hash_of_the_body_handler) {
  const std::string document = read_page("index.html");
  const std::string attribute = "oncontextmenu=\"";
  const std::size_t body = document.find("<body");
  ASSERT_NE(body, std::string::npos) << "page/index.html has no body";
  const std::size_t start = document.find(attribute, body);
  ASSERT_NE(start, std::string::npos) << "the body has no oncontextmenu handler";
  const std::size_t value = start + attribute.size();
  const std::string handler = document.substr(value, document.find('"', value) - value);

  const std::string policy = shell::policy_with_script_hashes(
      horalo::k_content_security_policy,
      shell::asset_provider(horalo::page_assets()).hashes_for_page("/index.html"));
  for (const std::string &source : {sha256_source(handler), std::string("'unsafe-hashes'")})
    EXPECT_NE(policy.find(source), std::string::npos)
        << source << " (for " << handler << ") in " << policy;
  // The oracle itself, against the digest `openssl dgst -sha256 -binary | base64` gives.
  EXPECT_EQ(sha256_source("return false;"),
            "'sha256-2rvfFrggTCtyF5WOiTri1gDS8Boibj4Njn0e+VCBmDI='");
}

TEST(content_policy, the_shipped_policy_keeps_scripts_frames_and_fetches_at_home) {
  const std::string policy = shell::policy_with_script_hashes(
      horalo::k_content_security_policy,
      shell::asset_provider(horalo::page_assets()).hashes_for_page("/index.html"));
  for (const char *rule :
       {"default-src 'self'", "connect-src 'self'", "font-src 'self'", "object-src 'none'",
        "frame-src 'none'", "child-src 'none'", "base-uri 'none'", "form-action 'none'"})
    EXPECT_NE(policy.find(rule), std::string::npos) << rule << " in " << policy;
  EXPECT_NE(policy.find("script-src 'self' 'sha256-"), std::string::npos) << policy;
  EXPECT_EQ(policy.find("unsafe-eval"), std::string::npos) << policy;
  const std::size_t scripts = policy.find("script-src");
  EXPECT_EQ(policy.substr(scripts, policy.find(';', scripts) - scripts).find("unsafe-inline"),
            std::string::npos)
      << policy;
}

} // namespace
