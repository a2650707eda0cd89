#include "call_args.h"
#include "gtk_handles.h"
#include "shell/page_scripts.h"
#include "shell/plugin.h"

#include <gio/gio.h>

#include <array>
#include <string>

namespace shell {
namespace {

void launch_uri(const std::string &uri, responder &reply) {
  GError *raw = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &raw)) {
    reply.resolve(nullptr);
    return;
  }
  gtk::gerror_ptr failure(raw);
  reply.reject("cannot open " + uri + ": " + failure->message);
}

// Asks the desktop's file manager to show the item selected; without one, opens its folder.
void reveal(const std::string &path, responder &reply) {
  gtk::gobject_ptr<GFile> file(g_file_new_for_path(path.c_str()));
  gtk::gchar_ptr uri(g_file_get_uri(file.get()));
  if (GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
    const char *items[] = {uri.get(), nullptr};
    g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                           "org.freedesktop.FileManager1", "ShowItems",
                           g_variant_new("(^ass)", items, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
                           nullptr, nullptr, nullptr);
    g_object_unref(bus);
    reply.resolve(nullptr);
    return;
  }
  gtk::gobject_ptr<GFile> folder(g_file_get_parent(file.get()));
  gtk::gchar_ptr folder_uri(g_file_get_uri(folder ? folder.get() : file.get()));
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
      gtk::gobject_ptr<GFile> file(g_file_new_for_path(value->c_str()));
      gtk::gchar_ptr uri(g_file_get_uri(file.get()));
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
