// Grants resolved from a capability, and how window and web-view patterns pick their callers.

#include "glob.h"
#include "shell/grant_resolution.h"
#include "shell/permissions.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

struct glob_case {
  std::string_view pattern;
  std::string_view text;
  bool matches;
};

TEST(window_patterns, match_the_whole_label) {
  const std::string many_a(10'000, 'a');
  const std::vector<glob_case> cases{
      {"main", "main", true},
      {"main", "Main", false},
      {"main", "main2", false},
      {"main", "mai", false},
      {"main", "", false},
      {"", "", true},
      {"", "x", false},
      {"*", "", true},
      {"*", "anything", true},
      {"?", "", false},
      {"?", "x", true},
      {"?", "xy", false},
      {"m?in", "main", true},
      {"m?in", "min", false},
      {"float-*", "float-", true},
      {"float-*", "float-3", true},
      {"float-*", "xfloat-3", false},
      {"*-tool", "a-tool", true},
      {"*-tool", "a-tool-b", false},
      {"a*b*c", "aXbYc", true},
      {"a*b*c", "abc", true},
      {"a*b*c", "aXbY", false},
      {"a*b", "ab-ab", true},
      {"**", "x", true},
      {"*?", "", false},
      // Backtracking stays linear in the number of stars: this must answer, and answer no.
      {"*a*a*a*a*a*a*b", many_a, false},
  };
  for (const glob_case &c : cases)
    EXPECT_EQ(shell::glob_match(c.pattern, c.text), c.matches)
        << "'" << c.pattern << "' against '" << c.text.substr(0, 40) << "'";
}

// A capability for tool windows and a panel web view, with a denial and a repeated permission.
constexpr std::array k_tool_windows{"tool-*"sv, "dock-?"sv};
constexpr std::array k_panel_views{"panel"sv};
constexpr std::array k_tool_permissions{
    "window:defaults"sv,       "window:deny:title"sv,     "window:allow:minimize"sv,
    "window:allow:minimize"sv, "opener:allow:open_url"sv, "opener:scope:default_urls"sv,
};
constexpr shell::capability k_tools{
    shell::grant{shell::origin_kind::local, k_tool_windows, k_panel_views}, k_tool_permissions};

constexpr auto k_tool_allowed =
    shell::resolve_operations<shell::count_operations(k_tools, shell::permission_kind::allow)>(
        k_tools, shell::permission_kind::allow);
constexpr auto k_tool_denied =
    shell::resolve_operations<shell::count_operations(k_tools, shell::permission_kind::deny)>(
        k_tools, shell::permission_kind::deny);
constexpr auto k_tool_scopes =
    shell::resolve_plugin_scopes<shell::count_plugin_scopes(k_tools)>(k_tools);

// The window defaults, minimise once despite being named twice, and the opener's open_url.
static_assert(k_tool_allowed.size() == 26 + 1 + 1);
static_assert(k_tool_denied.size() == 1 && k_tool_denied[0].name.view() == "skiff:window.title");
static_assert(k_tool_scopes.size() == 1 && k_tool_scopes[0].plugin == "opener");

shell::grant_table tool_table() {
  return shell::grant_table{
      .allowed = k_tool_allowed, .denied = k_tool_denied, .plugin_scopes = k_tool_scopes};
}

struct call_case {
  std::string_view name;
  std::string_view operation;
  std::string_view window;
  std::string_view webview;
  bool runs;
};

TEST(grant_check, patterns_pick_the_callers_and_a_denial_wins) {
  const shell::permission_authority authority(tool_table());
  const std::vector<call_case> cases{
      {"window pattern with star", "skiff:window.minimize", "tool-1", "", true},
      {"star matches nothing", "skiff:window.minimize", "tool-", "", true},
      {"question mark", "skiff:window.minimize", "dock-7", "", true},
      {"question mark is one character", "skiff:window.minimize", "dock-77", "", false},
      {"pattern is anchored", "skiff:window.minimize", "old-tool-1", "", false},
      {"web-view pattern", "skiff:window.minimize", "other", "panel", true},
      {"neither pattern", "skiff:window.minimize", "other", "panels", false},
      {"default set member", "skiff:window.is_maximized", "tool-1", "", true},
      {"not granted", "skiff:window.maximize", "tool-1", "", false},
      {"denied although in the default set", "skiff:window.title", "tool-1", "", false},
      {"plug-in operation", "skiff:opener.open_url", "tool-1", "", true},
      {"command from a covered window", "greet", "tool-1", "", true},
      {"command from a covered web view", "greet", "other", "panel", true},
      {"command from an uncovered caller", "greet", "other", "", false},
  };
  for (const call_case &c : cases) {
    const shell::call_site site{"horalo://localhost", true, c.window, c.webview};
    const std::optional<std::string> expected =
        c.runs ? std::nullopt
               : std::optional("Command " + std::string(c.operation) + " not allowed by ACL");
    EXPECT_EQ(authority.check(c.operation, site), expected) << c.name;
  }
}

TEST(grant_check, commands_are_looked_up_when_the_app_defines_permissions) {
  shell::grant_table table = tool_table();
  table.app_defines_permissions = true;
  const shell::permission_authority authority(table);
  const shell::call_site site{"horalo://localhost", true, "tool-1", ""};
  EXPECT_EQ(authority.check("greet", site), "Command greet not allowed by ACL");
  EXPECT_EQ(authority.check("skiff:window.minimize", site), std::nullopt);
}

TEST(grant_check, an_empty_authority_grants_nothing) {
  const shell::permission_authority authority;
  const shell::call_site site{"horalo://localhost", true, "main", "main"};
  EXPECT_EQ(authority.check("skiff:window.minimize", site),
            "Command skiff:window.minimize not allowed by ACL");
  EXPECT_EQ(authority.check("greet", site), "Command greet not allowed by ACL");
  EXPECT_EQ(authority.check("skiff:channel.fetch", site), std::nullopt);
}

} // namespace
