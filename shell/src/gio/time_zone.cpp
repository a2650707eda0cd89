/*
 * Keeps the current zone name from two sources, the watched link and timedated's property on the
 * system bus, and tells one listener when it changes. Both sources end in take(), which drops
 * malformed and repeated names. follow() reads the link at once, while the bus connection and the
 * property arrive later through callbacks. Those callbacks hold a bare pointer to the watch, so it
 * must keep its address, and the destructor detaches each of them.
 */
#include "time_zone.h"

#include "time_zone_name.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace shell {
namespace {

constexpr const char *k_timedate = "org.freedesktop.timedate1";
constexpr const char *k_timedate_path = "/org/freedesktop/timedate1";
constexpr const char *k_properties = "org.freedesktop.DBus.Properties";

bool cancelled(const GError *failure) {
  return g_error_matches(failure, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

} // namespace

time_zone_watch::~time_zone_watch() {
  // Cancelling makes a pending bus or property call finish with an error, and its callback then
  // returns before it touches the destroyed watch.
  if (m_cancel)
    g_cancellable_cancel(m_cancel.get());
  if (m_monitor)
    g_signal_handlers_disconnect_by_data(m_monitor.get(), this);
  if (m_bus && m_subscription)
    g_dbus_connection_signal_unsubscribe(m_bus.get(), m_subscription);
}

void time_zone_watch::follow(std::string link, zone_listener on_change) {
  // Even an empty TZ decides the zone (UTC, for the C library), so it is left to decide.
  if (g_getenv("TZ"))
    return;
  m_on_change = std::move(on_change);
  m_link = std::move(link);
  m_cancel.reset(g_cancellable_new());
  // The listener is already stored, so it can be called from within follow(). Reading before the
  // bus is asked also lets on_bus see whether the link gave a zone.
  read_link();
  m_link_file.reset(g_file_new_for_path(m_link.c_str()));
  gobject_ptr<GFile> folder(g_file_get_parent(m_link_file.get()));
  if (folder) {
    GError *raw = nullptr;
    // With moves watched, a rename arrives as one event carrying both names. If no monitor can be
    // made, the bus still reports changes.
    m_monitor.reset(
        g_file_monitor_directory(folder.get(), G_FILE_MONITOR_WATCH_MOVES, m_cancel.get(), &raw));
    const gerror_ptr failure(raw);
    if (m_monitor)
      g_signal_connect(m_monitor.get(), "changed", G_CALLBACK(on_file_changed), this);
  }
  g_bus_get(G_BUS_TYPE_SYSTEM, m_cancel.get(), on_bus, this);
}

void time_zone_watch::on_file_changed(GFileMonitor *, GFile *file, GFile *other, GFileMonitorEvent,
                                      gpointer user_data) {
  auto &self = *static_cast<time_zone_watch *>(user_data);
  // A move onto the link names the link as the other file.
  const bool ours = (file && g_file_equal(file, self.m_link_file.get())) ||
                    (other && g_file_equal(other, self.m_link_file.get()));
  if (ours)
    self.read_link();
}

void time_zone_watch::read_link() {
  std::error_code ec;
  // Only the link's own text is read, so the target need not exist. A plain file or a missing link
  // gives an error and the known zone stays.
  const auto target = std::filesystem::read_symlink(m_link, ec);
  if (ec)
    return;
  if (const auto zone = zone_of_link_target(target.string()))
    take(*zone);
}

void time_zone_watch::on_bus(GObject *, GAsyncResult *result, gpointer user_data) {
  GError *raw = nullptr;
  GDBusConnection *bus = g_bus_get_finish(result, &raw);
  const gerror_ptr failure(raw);
  if (!bus)
    return;
  auto &self = *static_cast<time_zone_watch *>(user_data);
  self.m_bus.reset(bus);
  // The second k_timedate matches the signal's first argument, the interface whose properties
  // changed, so changes to other interfaces are filtered out.
  self.m_subscription = g_dbus_connection_signal_subscribe(
      bus, k_timedate, k_properties, "PropertiesChanged", k_timedate_path, k_timedate,
      G_DBUS_SIGNAL_FLAGS_NONE, on_properties_changed, &self, nullptr);
  // Only where no link says it: asking must not start timedated on every launch.
  if (self.m_zone.empty())
    self.read_property();
}

void time_zone_watch::read_property() {
  // Without a running service the call fails, and on_read leaves the zone as it was.
  g_dbus_connection_call(m_bus.get(), k_timedate, k_timedate_path, k_properties, "Get",
                         g_variant_new("(ss)", k_timedate, "Timezone"), G_VARIANT_TYPE("(v)"),
                         G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, m_cancel.get(), on_read, this);
}

void time_zone_watch::on_read(GObject *bus, GAsyncResult *result, gpointer user_data) {
  GError *raw = nullptr;
  GVariant *reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &raw);
  const gerror_ptr failure(raw);
  if (!reply)
    return;
  if (!(failure && cancelled(failure.get()))) {
    GVariant *value = nullptr;
    g_variant_get(reply, "(v)", &value);
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
      static_cast<time_zone_watch *>(user_data)->take(g_variant_get_string(value, nullptr));
    g_variant_unref(value);
  }
  g_variant_unref(reply);
}

void time_zone_watch::on_properties_changed(GDBusConnection *, const gchar *, const gchar *,
                                            const gchar *, const gchar *, GVariant *parameters,
                                            gpointer user_data) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)")))
    return;
  auto &self = *static_cast<time_zone_watch *>(user_data);
  GVariant *changed = g_variant_get_child_value(parameters, 1);
  GVariant *invalidated = g_variant_get_child_value(parameters, 2);
  const gchar *zone = nullptr;
  // "&s" borrows the string from the dictionary, so take() has to copy it before the dictionary is
  // released below.
  if (g_variant_lookup(changed, "Timezone", "&s", &zone)) {
    self.take(zone);
  } else {
    // A service may announce a change without the new value by listing the name as invalidated;
    // the value is then fetched. Only the array is freed, as its strings belong to the variant.
    const gchar **names = g_variant_get_strv(invalidated, nullptr);
    for (const gchar **name = names; name && *name; ++name)
      if (std::string_view(*name) == "Timezone") {
        self.read_property();
        break;
      }
    g_free(names);
  }
  g_variant_unref(invalidated);
  g_variant_unref(changed);
}

void time_zone_watch::take(std::string_view zone) {
  if (!is_zone_name(zone) || zone == m_zone)
    return;
  // The zone is stored before the listener runs, so zone() already gives the new name there. When
  // the link and the bus both report Europe/Paris, the second report equals m_zone and the
  // listener hears it once.
  m_zone = zone;
  try {
    if (m_on_change)
      m_on_change(m_zone);
  } catch (const std::exception &) {
    // A page that misses one change still reads the current zone when it asks.
  }
}

} // namespace shell
