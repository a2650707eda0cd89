// Where the shell points WebView2 for its runtime: nowhere but for a fixed runtime shipped with the
// program, so a folder the user's environment names stays in effect otherwise.

#include "browser_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using shell::web_view_install_kind;

TEST(browser_folder, only_a_fixed_runtime_sets_the_folder) {
  const struct {
    web_view_install_kind kind;
    std::string_view path;
    std::string_view executable_folder;
    std::optional<std::string> folder;
  } cases[] = {
      {web_view_install_kind::download_bootstrapper, "", "C:\\Horalo", std::nullopt},
      {web_view_install_kind::embed_bootstrapper, "", "C:\\Horalo", std::nullopt},
      {web_view_install_kind::offline_installer, "", "C:\\Horalo", std::nullopt},
      {web_view_install_kind::download_bootstrapper, "runtime", "C:\\Horalo", std::nullopt},
      {web_view_install_kind::fixed_runtime, "runtime", "C:\\Horalo", "C:\\Horalo\\runtime"},
      {web_view_install_kind::fixed_runtime, "runtime", "C:\\Horalo\\", "C:\\Horalo\\runtime"},
      {web_view_install_kind::fixed_runtime, "a\\b", "D:\\x y", "D:\\x y\\a\\b"},
      {web_view_install_kind::fixed_runtime, "runtime", "", std::nullopt}, // folder unknown
  };
  for (const auto &c : cases) {
    const shell::web_view_install_mode mode{c.kind, c.path};
    EXPECT_EQ(shell::browser_folder_setting(mode, c.executable_folder), c.folder)
        << c.path << " in " << c.executable_folder;
  }
}

} // namespace
