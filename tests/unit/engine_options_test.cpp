// The web engine's options a process sets for itself stay out of the programs it starts.

#include "gtk_engine_options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string value_in(gchar **environment, const char *name) {
  const gchar *value = g_environ_getenv(environment, name);
  return value ? value : "(unset)";
}

TEST(engine_options, programs_started_get_the_engine_options_the_process_started_with) {
  // Whatever the runner started this test with, PATH included, is handed on as it was.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "(unset)";
  g_setenv("JSC_optionOfThisProcess", "false", TRUE);
  g_setenv("HORALO_NOT_AN_ENGINE_OPTION", "kept", TRUE);
  const auto environment = shell::gtk::launch_environment();
  EXPECT_EQ(value_in(environment.get(), "JSC_optionOfThisProcess"), "(unset)");
  EXPECT_EQ(value_in(environment.get(), "HORALO_NOT_AN_ENGINE_OPTION"), "kept");
  EXPECT_EQ(value_in(environment.get(), "PATH"), path);
  g_unsetenv("JSC_optionOfThisProcess");
  g_unsetenv("HORALO_NOT_AN_ENGINE_OPTION");
}

} // namespace
