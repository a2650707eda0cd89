// Which bridge callers count as our own top-level document, from what the engine reports.

#include "caller_identity.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::string_view k_origin = "app://localhost";
constexpr std::string_view k_key = "0123456789abcdef0123456789abcdef";

TEST(caller_identity, origins_are_read_leniently_from_any_address) {
  const struct {
    const char *uri;
    const char *origin;
  } cases[] = {
      {"app://localhost/", "app://localhost"},
      {"app://localhost", "app://localhost"},
      {"app://localhost/#100%", "app://localhost"},
      {"app://localhost/?q=%zz#%", "app://localhost"},
      {"app://localhost?x", "app://localhost"},
      {"app://localhost#x", "app://localhost"},
      {"APP://LocalHost/x", "app://localhost"},
      {"app://localhost:8080/", "app://localhost:8080"},
      {"app://localhost.evil/", "app://localhost.evil"},
      {"app://user@localhost/", "app://user@localhost"},
      {"about:blank", ""},
      {"data:text/html,<p>", ""},
      {"", ""},
      {"://localhost/", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(shell::origin_of_uri(c.uri), c.origin);
  }
}

// Navigations, events and bridge calls all ask this one question about an address.
TEST(caller_identity, an_address_is_ours_only_on_our_origin_as_we_spell_it) {
  const struct {
    const char *uri;
    bool ours;
  } cases[] = {
      {"app://localhost", true},
      {"app://localhost/", true},
      {"app://localhost/index.html", true},
      {"app://localhost?x", true},
      {"app://localhost#x", true},
      {"app://localhost/?q=%zz#%", true},
      {"app://localhost/#100%", true},
      {"app://localhost.evil/", false},
      {"app://localhostx/", false},
      {"app://localhost:8080/", false},
      {"app://localhost@evil/", false},
      {"app://user@localhost/", false},
      {"app://LOCALHOST/", false},
      {"APP://localhost/", false},
      {"app:/localhost/", false},
      {"https://localhost/", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(shell::is_page_address(c.uri, k_origin), c.ours);
  }
  EXPECT_FALSE(shell::is_page_address("app://localhost/", ""))
      << "without a page origin nothing is ours";
}

TEST(caller_identity, the_view_shows_our_page_only_while_its_document_loaded) {
  const struct {
    const char *name;
    const char *view_uri;
    bool load_failed;
    bool ours;
  } cases[] = {
      {"our page", "app://localhost/", false, true},
      {"our page after replaceState", "app://localhost/#100%", false, true},
      {"our address after a failed load", "app://localhost/", true, false},
      {"another origin", "app://elsewhere/", false, false},
      {"no address yet", "", false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shell::shows_our_page(c.view_uri, c.load_failed, k_origin), c.ours);
  }
}

TEST(caller_identity, only_our_top_document_with_the_key_is_ours) {
  const std::string wrong_key = std::string(k_key.substr(0, 31)) + "0";
  const struct {
    const char *name;
    shell::caller_report caller;
    bool ours;
  } cases[] = {
      {"our page", {"app://localhost/", k_key, k_key, false}, true},
      {"our page after replaceState with a bare %",
       {"app://localhost/#100%", k_key, k_key, false},
       true},
      {"our page with a query", {"app://localhost/?a=%%", k_key, k_key, false}, true},
      {"a frame without the key", {"app://localhost/", "", k_key, false}, false},
      {"a frame guessing a key", {"app://localhost/", wrong_key, k_key, false}, false},
      {"a shorter key", {"app://localhost/", k_key.substr(1), k_key, false}, false},
      {"no key was placed", {"app://localhost/", "", "", false}, false},
      {"a document whose load failed", {"app://localhost/", k_key, k_key, true}, false},
      {"another host", {"app://localhost.evil/", k_key, k_key, false}, false},
      {"another scheme", {"https://localhost/", k_key, k_key, false}, false},
      {"a port", {"app://localhost:1/", k_key, k_key, false}, false},
      {"our host in capitals", {"app://LOCALHOST/", k_key, k_key, false}, false},
      {"an opaque address", {"about:blank", k_key, k_key, false}, false},
      {"no address yet", {"", k_key, k_key, false}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shell::is_our_document(c.caller, k_origin), c.ours);
  }
}

} // namespace
