#include "startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

TEST(startup, a_failing_context_builder_ends_the_process_with_101_before_any_window) {
  const auto failing_builder = []() -> shell::app_context {
    throw std::runtime_error("out of constants");
  };
  EXPECT_EXIT(std::exit(horalo::run_application(failing_builder)), testing::ExitedWithCode(101),
              "application context failed during creation: out of constants");
}

TEST(startup, the_shipped_context_describes_one_frameless_main_window) {
  const shell::app_context context = horalo::build_shipped_context();
  ASSERT_EQ(context.config.windows.size(), 1u);
  const shell::window_config &main = context.config.windows.front();
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.title, "horalo");
  EXPECT_EQ(main.width, 1200);
  EXPECT_EQ(main.height, 700);
  EXPECT_FALSE(main.decorations);
  EXPECT_TRUE(main.center);
  EXPECT_TRUE(main.resizable);
  EXPECT_FALSE(main.incognito);
  EXPECT_EQ(context.default_window_icon.width, 250);
  EXPECT_EQ(context.default_window_icon.pixels.size(), 250u * 250u * 4u);
  EXPECT_TRUE(context.assets.get("/index.html").has_value());
}

// Installers, the app module and WebDriver sessions all read the version; each must show the one
// set in CMakeLists.txt.
TEST(startup, the_shipped_context_carries_the_project_version) {
  const shell::app_context context = horalo::build_shipped_context();
  const auto &v = context.package.version;
  EXPECT_EQ(context.config.id.version, HORALO_PROJECT_VERSION);
  EXPECT_EQ(std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch),
            HORALO_PROJECT_VERSION);
}

} // namespace
