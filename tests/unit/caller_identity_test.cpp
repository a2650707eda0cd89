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
      {"an opaque address", {"about:blank", k_key, k_key, false}, false},
      {"no address yet", {"", k_key, k_key, false}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shell::is_our_document(c.caller, k_origin), c.ours);
  }
}

} // namespace
