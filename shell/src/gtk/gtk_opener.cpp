#include "call_args.h"
#include "shell/engine_options.h"
#include "shell/gio_handles.h"
#include "shell/page_scripts.h"
#include "shell/plugin.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

namespace shell {
namespace {

// The file manager may have to start first; a desktop without one answers at once.
constexpr int k_file_manager_timeout_ms = 5000;

void launch_uri(const std::string &uri, responder &reply) {
  gobject_ptr<GAppLaunchContext> context(g_app_launch_context_new());
  restore_engine_options(context.get());
  GError *raw = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), context.get(), &raw)) {
    reply.resolve(nullptr);
    return;
  }
  gerror_ptr failure(raw);
  reply.reject("cannot open " + uri + ": " + failure->message);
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
void reveal(const std::string &path, responder &reply) {
  const real_item item = find_real_item(path);
  if (!item.refusal.empty()) {
    reply.reject("the path " + path + " cannot be revealed: " + item.refusal);
    return;
  }
  const std::string &resolved = item.path;
  if (file_manager_shows(resolved)) {
    reply.resolve(nullptr);
    return;
  }
  gchar_ptr folder(g_path_get_dirname(resolved.c_str()));
  struct stat info {};
  if (stat(folder.get(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    reply.reject("the path " + path + " cannot be revealed: its folder is not a folder");
    return;
  }
  gobject_ptr<GFile> file(g_file_new_for_path(folder.get()));
  gchar_ptr folder_uri(g_file_get_uri(file.get()));
  launch_uri(folder_uri.get(), reply);
}

class opener_plugin final : public plugin {
public:
  std::string_view name() const override { return "opener"; }

  std::span<const std::string_view> page_scripts() const override { return m_scripts; }

  bool handle(const module_call &call, responder &reply) override {
    const char *argument = call.operation == "open_url" ? "url" : "path";
    if (call.operation != "open_url" && call.operation != "open_path" &&
        call.operation != "reveal_item")
      return false;
    auto value = string_arg(call.args, argument);
    if (!value) {
      reply.reject(std::string("missing string argument `") + argument + "`");
    } else if (call.operation == "open_url") {
      if (call.permissions.url_in_scope(name(), *value))
        launch_uri(*value, reply);
      else
        reply.reject("the URL " + *value + " is not allowed by the opener's scope");
    } else if (call.operation == "open_path") {
      gobject_ptr<GFile> file(g_file_new_for_path(value->c_str()));
      gchar_ptr uri(g_file_get_uri(file.get()));
      launch_uri(uri.get(), reply);
    } else {
      reveal(*value, reply);
    }
    return true;
  }

private:
  std::array<std::string_view, 1> m_scripts{scripts::opener_links_js};
};

} // namespace

std::unique_ptr<plugin> make_opener_plugin() { return std::make_unique<opener_plugin>(); }

} // namespace shell
