#include "shell/panel_companion.h"

#include "shell/gio_handles.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>

namespace shell {
namespace {

std::string entry_folder() {
  const gchar_ptr folder(g_build_filename(g_get_user_config_dir(), "autostart", nullptr));
  return folder.get();
}

// Exec keys take a quoted program path with these characters escaped.
std::string exec_quoted(const std::string &program) {
  std::string quoted = "\"";
  for (const char c : program) {
    if (c == '"' || c == '`' || c == '$' || c == '\\')
      quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// The desktop file format escapes a backslash in every string value once more.
std::string desktop_string(const std::string &value) {
  std::string escaped;
  for (const char c : value) {
    if (c == '\\')
      escaped += '\\';
    escaped += c;
  }
  return escaped;
}

} // namespace

std::string panel_entry_path(std::string_view identifier) {
  const std::string file = std::string(identifier) + ".Panel.desktop";
  const gchar_ptr path(g_build_filename(entry_folder().c_str(), file.c_str(), nullptr));
  return path.get();
}

std::optional<std::string> write_panel_entry(std::string_view identifier, std::string_view name,
                                             const std::string &program) {
  if (g_mkdir_with_parents(entry_folder().c_str(), 0700) != 0)
    return "cannot create " + entry_folder() + ": " + g_strerror(errno);
  // TryExec lets the session pass over the entry once Horalo is uninstalled.
  const std::string text = "[Desktop Entry]\nType=Application\nName=" + std::string(name) +
                           " in the Panel\nTryExec=" + desktop_string(program) +
                           "\nExec=" + desktop_string(exec_quoted(program)) +
                           "\nNoDisplay=true\nX-GNOME-Autostart-enabled=true\n";
  const std::string path = panel_entry_path(identifier);
  const gchar_ptr folder(g_path_get_dirname(path.c_str()));
  const gchar_ptr file(g_path_get_basename(path.c_str()));
  return write_private_file(folder.get(), file.get(), text);
}

std::optional<std::string> remove_panel_entry(std::string_view identifier) {
  const std::string path = panel_entry_path(identifier);
  if (g_unlink(path.c_str()) != 0 && errno != ENOENT)
    return "cannot remove " + path + ": " + g_strerror(errno);
  return std::nullopt;
}

bool panel_entry_exists(std::string_view identifier) {
  return g_file_test(panel_entry_path(identifier).c_str(), G_FILE_TEST_IS_REGULAR);
}

std::optional<std::string> write_private_file(const std::string &folder, std::string_view file,
                                              std::string_view text) {
  const std::string name(file);
  const gchar_ptr path(g_build_filename(folder.c_str(), name.c_str(), nullptr));
  GError *failure = nullptr;
  // A new file is written beside the old one and renamed over it, so a reader never sees a part.
  if (!g_file_set_contents_full(path.get(), text.data(), static_cast<gssize>(text.size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, 0600, &failure)) {
    std::string reason = failure->message;
    g_error_free(failure);
    return reason;
  }
  return std::nullopt;
}

} // namespace shell
