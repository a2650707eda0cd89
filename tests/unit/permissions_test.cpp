// What the page in Horalo's main window may call, checked over every operation the shell knows.

#include "permissions_data.h"
#include "shell/permission_catalogue.h"
#include "shell/permissions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

const shell::call_site k_our_page{"horalo://localhost", true, "main", "main"};

// The page's title bar needs minimise, toggle maximise, close, start dragging and the drag
// region's double click; the rest is the modules' default sets and the opener's.
struct module_grants {
  std::string_view module;
  std::size_t operations;
  std::size_t defaults;
  bool all_allowed;
  std::vector<std::string_view> allowed; // when not all_allowed
};

const std::vector<module_grants> k_expected{
    {"app",
     14,
     7,
     false,
     {"name", "version", "shell_version", "identifier", "bundle_type", "register_listener",
      "remove_listener"}},
    {"event", 4, 4, true, {}},
    {"image", 5, 5, true, {}},
    {"menu", 22, 22, true, {}},
    {"path", 8, 8, true, {}},
    {"resource", 1, 1, true, {}},
    {"tray", 11, 11, true, {}},
    {"webview", 18, 4, false, {"get_all", "position", "size", "internal_toggle_devtools"}},
    {"window",
     76,
     26,
     false,
     {"get_all",
      "scale_factor",
      "inner_position",
      "outer_position",
      "inner_size",
      "outer_size",
      "is_fullscreen",
      "is_minimized",
      "is_maximized",
      "is_focused",
      "is_decorated",
      "is_resizable",
      "is_maximizable",
      "is_minimizable",
      "is_closable",
      "is_visible",
      "is_enabled",
      "title",
      "current_monitor",
      "primary_monitor",
      "monitor_from_point",
      "available_monitors",
      "cursor_position",
      "theme",
      "is_always_on_top",
      "internal_toggle_maximize",
      "minimize",
      "toggle_maximize",
      "close",
      "start_dragging"}},
    {"desktop", 4, 4, true, {}},
    {"opener", 3, 3, false, {"open_url", "reveal_item"}},
    {"calendar", 1, 0, true, {}},
};

std::string full_name(std::string_view module, std::string_view operation) {
  return std::string(shell::k_module_prefix) + std::string(module) + "." + std::string(operation);
}

std::optional<std::string> refusal(std::string_view operation) {
  return "Command " + std::string(operation) + " not allowed by ACL";
}

// Every operation of every catalogue, as the page would name it.
std::vector<std::string> every_catalogued_operation() {
  std::vector<std::string> names;
  for (const shell::catalogue &c : shell::k_catalogues)
    for (std::string_view operation : c.operations)
      names.push_back(full_name(c.name, operation));
  return names;
}

// Module operations that no catalogue knows, spelled close to real ones.
const std::vector<std::string_view> k_unknown_operations{
    "skiff:window.maximise",  "skiff:window.Minimize",
    "skiff:window.minimize ", "skiff:window.minimize\0x"sv,
    "skiff:window",           "skiff:",
    "skiff:.minimize",        "skiff:window..minimize",
    "skiff:windowminimize",   "skiff:window.*",
    "skiff:win*.minimize",    "skiff:opener.open_url.x",
    "skiff:channel.fetch2",   "skiff:channel.fetch.",
    "skiff:shell.defaults",
};

const std::vector<std::string_view> k_commands{"greet", "Greet", "", "anything"};

TEST(page_permissions, the_main_window_gets_exactly_its_grants) {
  const shell::permission_authority authority = horalo::make_permission_authority();
  for (const module_grants &expected : k_expected) {
    SCOPED_TRACE(expected.module);
    const shell::catalogue *c = shell::find_catalogue(expected.module);
    ASSERT_NE(c, nullptr);
    std::size_t passed = 0;
    for (std::string_view operation : c->operations) {
      const std::string name = full_name(c->name, operation);
      const bool allowed = expected.all_allowed ||
                           std::find(expected.allowed.begin(), expected.allowed.end(), operation) !=
                               expected.allowed.end();
      const std::optional<std::string> answer = authority.check(name, k_our_page);
      EXPECT_EQ(answer, allowed ? std::nullopt : refusal(name)) << name;
      passed += answer ? 0 : 1;
    }
    EXPECT_EQ(passed, expected.all_allowed ? expected.operations : expected.allowed.size());
  }
}

TEST(page_permissions, module_operations_no_catalogue_knows_are_refused) {
  const shell::permission_authority authority = horalo::make_permission_authority();
  for (std::string_view name : k_unknown_operations)
    EXPECT_EQ(authority.check(name, k_our_page), refusal(name)) << name;
}

TEST(page_permissions, commands_and_the_channel_need_no_grant_in_our_page) {
  const shell::permission_authority authority = horalo::make_permission_authority();
  for (std::string_view command : k_commands)
    EXPECT_EQ(authority.check(command, k_our_page), std::nullopt) << command;
  EXPECT_EQ(authority.check("skiff:channel.fetch", k_our_page), std::nullopt);
}

TEST(page_permissions, a_remote_page_in_the_main_window_reaches_nothing) {
  const shell::permission_authority authority = horalo::make_permission_authority();
  std::vector<std::string> names = every_catalogued_operation();
  names.insert(names.end(), k_commands.begin(), k_commands.end());
  names.insert(names.end(), k_unknown_operations.begin(), k_unknown_operations.end());
  names.emplace_back("skiff:channel.fetch");
  const std::vector<shell::call_site> remote_pages{
      {"https://example.com", false, "main", "main"},
      // A page claiming our origin is still refused: only where it was served from counts.
      {"horalo://localhost", false, "main", "main"},
  };
  for (const shell::call_site &site : remote_pages)
    for (const std::string &name : names)
      EXPECT_EQ(authority.check(name, site), refusal(name)) << site.origin << " " << name;
}

TEST(page_permissions, our_page_in_another_window_reaches_no_operation_or_command) {
  const shell::permission_authority authority = horalo::make_permission_authority();
  std::vector<std::string> names = every_catalogued_operation();
  names.insert(names.end(), k_commands.begin(), k_commands.end());
  for (std::string_view label : {"Main"sv, "main2"sv, "mai"sv, " main"sv, ""sv, "*"sv, "float"sv}) {
    // The web view's own label does not stand in for the window's.
    const shell::call_site site{"horalo://localhost", true, label, "main"};
    for (const std::string &name : names)
      EXPECT_EQ(authority.check(name, site), refusal(name)) << "window '" << label << "' " << name;
    EXPECT_EQ(authority.check("skiff:channel.fetch", site), std::nullopt);
  }
}

TEST(page_permissions, catalogue_and_grant_table_have_the_expected_sizes) {
  ASSERT_EQ(shell::k_catalogues.size(), k_expected.size());
  for (const module_grants &expected : k_expected) {
    SCOPED_TRACE(expected.module);
    const shell::catalogue *c = shell::find_catalogue(expected.module);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->operations.size(), expected.operations);
    EXPECT_EQ(c->defaults.size(), expected.defaults);
    EXPECT_EQ(c->plugin, expected.module == "opener" || expected.module == "calendar");
    std::vector<std::string_view> sorted(c->operations.begin(), c->operations.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "duplicate";
  }

  const shell::grant_table table = horalo::make_permission_authority().table();
  EXPECT_EQ(table.allowed.size(), 99u);
  EXPECT_TRUE(table.denied.empty());
  EXPECT_FALSE(table.app_defines_permissions);
  for (const shell::granted_operation &entry : table.allowed) {
    SCOPED_TRACE(entry.name.view());
    ASSERT_EQ(entry.grants.size(), 1u);
    const shell::grant &g = entry.grants.front();
    EXPECT_EQ(g.origin, shell::origin_kind::local);
    ASSERT_EQ(g.windows.size(), 1u);
    EXPECT_EQ(g.windows.front(), "main");
    EXPECT_TRUE(g.webviews.empty());
  }
  ASSERT_EQ(table.plugin_scopes.size(), 1u);
  EXPECT_EQ(table.plugin_scopes[0].plugin, "opener");
  EXPECT_EQ(std::vector<std::string_view>(table.plugin_scopes[0].allow.begin(),
                                          table.plugin_scopes[0].allow.end()),
            (std::vector<std::string_view>{"mailto:*", "tel:*", "http://*", "https://*"}));
  EXPECT_TRUE(table.plugin_scopes[0].deny.empty());
}

} // namespace
