#include "panel_clock.h"

#include "gtk_panel_companion.h"

#include <glib.h>

#include <system_error>

#include <unistd.h>

int main() {
  std::error_code failure;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", failure);
  const auto folder = failure ? std::filesystem::path(".") : exe.parent_path();
  // Installed in libexec/horalo beside bin; in the build tree beside the host.
  auto horalo = (folder / HORALO_HOST_FROM_PANEL).lexically_normal();
  if (access(horalo.c_str(), X_OK) != 0)
    horalo = folder / "horalo";
  const shell::gtk::gchar_ptr data(
      g_build_filename(g_get_user_data_dir(), "org.horalo.horalo", nullptr));
  horalo::panel::panel_clock clock({.data_folder = data.get(),
                                    .entry = shell::gtk::panel_entry_path("org.horalo.horalo"),
                                    .horalo = horalo});
  return clock.run();
}
