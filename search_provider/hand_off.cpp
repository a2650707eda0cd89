/*
 * Delivers a request line to Horalo's show action over D-Bus, starting the program first when its
 * bus name has no owner. send either activates at once or spawns the program, keeps the line and
 * sets a name watch and a timer; whichever callback comes first clears all three through
 * stop_waiting. Both callbacks come from the GLib main loop, so a kept request leaves only while
 * that loop runs.
 */
#include "hand_off.h"

#include "shell/engine_options.h"

#include <cstdio>

namespace horalo::search {
namespace {

constexpr const char *k_identifier = "org.horalo.horalo";
// A cold start of the window takes well under this; a Horalo that never takes its name (no
// display, a broken install) is given up on rather than waited for.
constexpr guint k_start_seconds = 30;

struct gfree {
  void operator()(gchar *text) const noexcept { g_free(text); }
};

// The instance's name as Horalo itself derives it from its data folder.
std::string instance_name() {
  const std::unique_ptr<gchar, gfree> data(
      g_build_filename(g_get_user_data_dir(), k_identifier, nullptr));
  return shell::instance_bus_name(k_identifier, data.get(),
                                  data.get() ==
                                      shell::usual_data_folder(g_get_home_dir(), k_identifier));
}

// GApplication exports its actions at the path its identifier spells.
std::string object_path(const std::string &name) {
  // org.horalo.horalo gives /org/horalo/horalo; a dash turns into an underscore because D-Bus
  // object paths do not allow dashes.
  std::string path = "/" + name;
  for (char &c : path) {
    if (c == '.')
      c = '/';
    else if (c == '-')
      c = '_';
  }
  return path;
}

} // namespace

// m_path is built from m_name, so m_name has to stay declared before m_path in the class.
hand_off::hand_off(std::filesystem::path horalo)
    : m_horalo(std::move(horalo)), m_name(instance_name()), m_path(object_path(m_name)) {}

// The watch and the timer both hold this object's address and must not outlive it.
hand_off::~hand_off() { stop_waiting(); }

void hand_off::send(GDBusConnection *bus, const shell::launcher_request &request) {
  const auto line = shell::launcher_request_line(request);
  if (!bus || !line)
    return;
  if (m_watch) {
    // A start is already under way: the newer request replaces the kept one, and neither a second
    // process nor a new time limit is begun.
    m_waiting_line = *line;
    return;
  }
  // Blocks for at most a second. A failed call returns null and counts as no owner, which leads to
  // a start.
  GVariant *owned = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", m_name.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000,
      nullptr, nullptr);
  gboolean has_owner = FALSE;
  if (owned) {
    g_variant_get(owned, "(b)", &has_owner);
    g_variant_unref(owned);
  }
  if (has_owner) {
    activate(bus, *line);
    return;
  }
  const std::string program = m_horalo.string();
  gchar *argv[] = {const_cast<gchar *>(program.c_str()), nullptr};
  GError *failure = nullptr;
  // Horalo's web engine takes the desktop's options, not the provider's for its small heap.
  const auto environment = shell::launch_environment();
  if (!g_spawn_async(nullptr, argv, environment.get(), G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr,
                     nullptr, &failure)) {
    std::fprintf(stderr, "horalo-search-provider: cannot start %s: %s\n", program.c_str(),
                 failure->message);
    g_error_free(failure);
    return;
  }
  // GLib also reports a name that is already owned when the watch begins, so an instance that was
  // quick to take it is not missed.
  m_waiting_line = *line;
  m_watch = g_bus_watch_name_on_connection(bus, m_name.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE,
                                           on_appeared, nullptr, this, nullptr);
  m_give_up = g_timeout_add_seconds(k_start_seconds, on_give_up, this);
}

void hand_off::on_appeared(GDBusConnection *bus, const gchar *, const gchar *, gpointer self) {
  auto &sender = *static_cast<hand_off *>(self);
  // Taken out first, because stop_waiting empties m_waiting_line.
  auto line = std::move(sender.m_waiting_line);
  sender.stop_waiting();
  if (line)
    sender.activate(bus, *line);
}

gboolean hand_off::on_give_up(gpointer self) {
  auto &sender = *static_cast<hand_off *>(self);
  // Returning G_SOURCE_REMOVE ends this timer, so its id is cleared before stop_waiting could
  // remove it as well.
  sender.m_give_up = 0;
  sender.stop_waiting();
  return G_SOURCE_REMOVE;
}

void hand_off::stop_waiting() {
  if (m_watch)
    g_bus_unwatch_name(m_watch);
  m_watch = 0;
  if (m_give_up)
    g_source_remove(m_give_up);
  m_give_up = 0;
  m_waiting_line.reset();
}

void hand_off::activate(GDBusConnection *bus, const std::string &line) {
  // The action's parameter travels as an array holding one variant. g_variant_new consumes both
  // builders, and no reply is waited for.
  GVariantBuilder parameter;
  g_variant_builder_init(&parameter, G_VARIANT_TYPE("av"));
  g_variant_builder_add(&parameter, "v", g_variant_new_string(line.c_str()));
  GVariantBuilder platform;
  g_variant_builder_init(&platform, G_VARIANT_TYPE("a{sv}"));
  g_dbus_connection_call(bus, m_name.c_str(), m_path.c_str(), "org.gtk.Actions", "Activate",
                         g_variant_new("(sava{sv})", "show", &parameter, &platform), nullptr,
                         G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000, nullptr, nullptr, nullptr);
}

} // namespace horalo::search
