// The opener's reading of a call, the same on every desktop: which action runs, with what, and
// what the page hears back.

#include "opener_plugin.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

constexpr std::array k_allowed{"https://*"sv};
constexpr std::array k_scopes{shell::plugin_scope{"opener", k_allowed, {}}};

// What one call did: the action that ran with its argument, and the page's answer.
struct outcome {
  // Holds the action's name, a blank and its argument, as in "open_item /tmp/a.txt"; it stays
  // empty when no action ran, which is how a refused call is recognised.
  std::string ran;
  std::string answer;
  bool handled = false;
};

outcome call_opener(std::string_view operation, const nlohmann::json &args,
                    std::string failure = {}) {
  outcome out;
  // The name is copied into each inner function, but out is held by reference, so the opener must
  // not outlive this call.
  auto action = [&out, failure](std::string name) {
    return [&out, failure, name](const std::string &value) -> shell::result<bool> {
      out.ran = name + " " + value;
      if (!failure.empty())
        return shell::error{failure};
      return true;
    };
  };
  auto opener = shell::make_opener_plugin(
      {action("open_address"), action("open_item"), action("reveal_item")}, "links();");
  const shell::call_site site{"app://localhost", true, "main", "main"};
  const shell::permission_authority permissions(shell::grant_table{.plugin_scopes = k_scopes});
  {
    // The responder is confined to this block and is gone before out is returned, since its
    // callback writes to out.
    shell::responder reply([&](bool ok, nlohmann::json payload) {
      // A success is recorded as JSON text, so "null" in the cases below is what the page gets
      // although the action itself returned true. A failure has to carry a JSON string, or get
      // would throw.
      out.answer = ok ? payload.dump() : "error: " + payload.get<std::string>();
    });
    out.handled = opener->handle({operation, args, site, permissions}, reply);
    if (!out.handled) {
      EXPECT_FALSE(reply.answered()) << "an unknown operation is answered by the shell";
    }
  }
  return out;
}

// Refused calls still count as handled: the opener answers them itself with an error and runs no
// action. The scope is checked before the address is opened, and arguments of null or of the wrong
// type are reported as a missing string.
TEST(opener_plugin, hands_each_operation_its_argument_or_refuses_the_call) {
  const struct {
    const char *name;
    std::string_view operation;
    nlohmann::json args;
    const char *ran;
    const char *answer;
  } cases[] = {
      {"an address in scope",
       "open_url",
       {{"url", "https://example.com"}},
       "open_address https://example.com",
       "null"},
      {"an address out of scope",
       "open_url",
       {{"url", "file:///etc/passwd"}},
       "",
       "error: the URL file:///etc/passwd is not allowed by the opener's scope"},
      {"a path to open", "open_path", {{"path", "/tmp/a.txt"}}, "open_item /tmp/a.txt", "null"},
      {"a path to reveal",
       "reveal_item",
       {{"path", "/tmp/a.txt"}},
       "reveal_item /tmp/a.txt",
       "null"},
      {"an address where a path belongs",
       "open_path",
       {{"url", "/tmp/a.txt"}},
       "",
       "error: missing string argument `path`"},
      {"a number for an address",
       "open_url",
       {{"url", 3}},
       "",
       "error: missing string argument `url`"},
      {"no arguments at all", "reveal_item", nullptr, "", "error: missing string argument `path`"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const outcome out = call_opener(c.operation, c.args);
    EXPECT_TRUE(out.handled);
    EXPECT_EQ(out.ran, c.ran);
    EXPECT_EQ(out.answer, c.answer);
  }
}

// Unlike a refusal, the action did run here; its error text has to reach the page unchanged.
TEST(opener_plugin, passes_on_why_the_desktop_could_not_open) {
  const outcome out = call_opener("open_path", {{"path", "/tmp/a"}}, "cannot open /tmp/a: gone");
  EXPECT_EQ(out.ran, "open_item /tmp/a");
  EXPECT_EQ(out.answer, "error: cannot open /tmp/a: gone");
}

TEST(opener_plugin, leaves_an_unknown_operation_to_the_shell_and_places_its_script) {
  const outcome out = call_opener("run_program", {{"path", "/bin/sh"}});
  EXPECT_FALSE(out.handled);
  EXPECT_EQ(out.ran, "");
  // No actions are needed here, because only the name and the page script are asked for.
  auto opener = shell::make_opener_plugin({}, "links();");
  EXPECT_EQ(opener->name(), "opener");
  ASSERT_EQ(opener->page_scripts().size(), 1u);
  EXPECT_EQ(opener->page_scripts()[0], "links();");
}

} // namespace
