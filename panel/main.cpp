#include "panel_clock.h"

#include "shell/panel_companion.h"

#include <glib.h>

#include <cstdlib>
#include <system_error>

#include <unistd.h>

// Only the tests' build follows another link than /etc/localtime, which a test cannot replace.
constexpr bool k_test_build = HORALO_PANEL_TEST_BUILD;

int main() {
  std::error_code failure;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", failure);
  const auto folder = failure ? std::filesystem::path(".") : exe.parent_path();
  // Installed in libexec/horalo beside bin; in the build tree beside the host.
  auto horalo = (folder / HORALO_HOST_FROM_PANEL).lexically_normal();
  if (access(horalo.c_str(), X_OK) != 0)
    horalo = folder / "horalo";
  const shell::gchar_ptr data(
      g_build_filename(g_get_user_data_dir(), "org.horalo.horalo", nullptr));
  const char *test_link = k_test_build ? std::getenv("SKIFF_TEST_LOCALTIME") : nullptr;
  horalo::panel::panel_clock clock({.data_folder = data.get(),
                                    .entry = shell::panel_entry_path("org.horalo.horalo"),
                                    .horalo = horalo,
                                    .local_time = test_link ? test_link : "/etc/localtime"});
  return clock.run();
}
