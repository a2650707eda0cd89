// The web engine's variables a process sets for itself stay out of the programs it starts.

#include "shell/engine_options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

std::string value_in(gchar **environment, const char *name) {
  const gchar *value = g_environ_getenv(environment, name);
  return value ? value : "(unset)";
}

TEST(engine_options, programs_started_get_the_engine_variables_the_process_started_with) {
  // Each variable as the runner started this test with it, or unset; PATH stays as it is.
  const char *const engine_variables[] = {"JSC_optionOfThisProcess", "GDK_GL",
                                          "ICU_TIMEZONE_FILES_DIR"};
  std::map<std::string, std::string> at_start;
  for (const char *name : engine_variables) {
    at_start[name] = std::getenv(name) ? std::getenv(name) : "(unset)";
    g_setenv(name, "set-by-this-process", TRUE);
  }
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "(unset)";
  g_setenv("HORALO_NOT_AN_ENGINE_OPTION", "kept", TRUE);
  const auto environment = shell::launch_environment();
  for (const char *name : engine_variables)
    EXPECT_EQ(value_in(environment.get(), name), at_start[name]) << name;
  EXPECT_EQ(value_in(environment.get(), "HORALO_NOT_AN_ENGINE_OPTION"), "kept");
  EXPECT_EQ(value_in(environment.get(), "PATH"), path);
  for (const auto &[name, value] : at_start) {
    if (value == "(unset)")
      g_unsetenv(name.c_str());
    else
      g_setenv(name.c_str(), value.c_str(), TRUE);
  }
  g_unsetenv("HORALO_NOT_AN_ENGINE_OPTION");
}

} // namespace
