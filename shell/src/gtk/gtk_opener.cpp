#include "opener_plugin.h"
#include "shell/engine_options.h"
#include "shell/gio_handles.h"
#include "shell/page_scripts.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

namespace shell {
namespace {

// The file manager may have to start first; a desktop without one answers at once.
constexpr int k_file_manager_timeout_ms = 5000;

result<bool> launch_uri(const std::string &uri) {
  gobject_ptr<GAppLaunchContext> context(g_app_launch_context_new());
  restore_engine_options(context.get());
  GError *raw = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), context.get(), &raw))
    return true;
  gerror_ptr failure(raw);
  return error{"cannot open " + uri + ": " + failure->message};
}

// The item itself with every symbolic link resolved, or why it cannot be revealed: only absolute
// paths of files and folders that exist are taken.
struct real_item {
  std::string path;
  std::string refusal; // empty when the item is there
};

real_item find_real_item(const std::string &path) {
  if (path.empty() || path.front() != '/')
    return {{}, "it is not absolute"};
  if (path.find('\0') != std::string::npos)
    return {{}, "it holds a NUL byte"};
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  if (!resolved)
    return {{}, g_strerror(errno)};
  return {resolved.get(), {}};
}

bool file_manager_shows(const std::string &item) {
  gobject_ptr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  if (!bus)
    return false;
  gobject_ptr<GFile> file(g_file_new_for_path(item.c_str()));
  gchar_ptr uri(g_file_get_uri(file.get()));
  const char *items[] = {uri.get(), nullptr};
  GVariant *answer = g_dbus_connection_call_sync(
      bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", items, ""), nullptr,
      G_DBUS_CALL_FLAGS_NONE, k_file_manager_timeout_ms, nullptr, nullptr);
  if (!answer)
    return false;
  g_variant_unref(answer);
  return true;
}

// Asks the desktop's file manager to show the item selected; without one, opens the folder that
// holds it, and only when that is a real folder: a path is never handed on as a file to open.
result<bool> reveal(const std::string &path) {
  const real_item item = find_real_item(path);
  if (!item.refusal.empty())
    return error{"the path " + path + " cannot be revealed: " + item.refusal};
  const std::string &resolved = item.path;
  if (file_manager_shows(resolved))
    return true;
  gchar_ptr folder(g_path_get_dirname(resolved.c_str()));
  struct stat info {};
  if (stat(folder.get(), &info) != 0 || !S_ISDIR(info.st_mode))
    return error{"the path " + path + " cannot be revealed: its folder is not a folder"};
  gobject_ptr<GFile> file(g_file_new_for_path(folder.get()));
  gchar_ptr folder_uri(g_file_get_uri(file.get()));
  return launch_uri(folder_uri.get());
}

result<bool> open_item(const std::string &path) {
  gobject_ptr<GFile> file(g_file_new_for_path(path.c_str()));
  gchar_ptr uri(g_file_get_uri(file.get()));
  return launch_uri(uri.get());
}

} // namespace

std::unique_ptr<plugin> make_opener_plugin() {
  return make_opener_plugin({launch_uri, open_item, reveal}, scripts::opener_links_js);
}

} // namespace shell
