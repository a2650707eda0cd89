#pragma once

#include "shell/gio_handles.h"

#include <gio/gio.h>

#include <functional>
#include <string>
#include <string_view>

namespace shell {

// Follows the machine's time zone as desktop clocks do: the /etc/localtime link (replaced, not
// edited, so its folder is watched) and, where the system bus has it, timedated's Timezone
// property. Only names shaped like tz database identifiers are taken; anything else keeps the zone
// known before. With TZ set the process's zone is that variable's, so nothing is followed.
class time_zone_watch {
public:
  using zone_listener = std::function<void(const std::string &)>;

  time_zone_watch() = default;
  time_zone_watch(const time_zone_watch &) = delete;
  time_zone_watch &operator=(const time_zone_watch &) = delete;
  ~time_zone_watch();

  // Reads the zone and starts watching; changes arrive on the main loop. `link` is the file to
  // watch, normally /etc/localtime.
  void follow(std::string link, zone_listener on_change);

  // The machine's zone, or "" when it is not known or TZ decides.
  const std::string &zone() const noexcept { return m_zone; }

private:
  static void on_file_changed(GFileMonitor *, GFile *file, GFile *other, GFileMonitorEvent event,
                              gpointer user_data);
  static void on_bus(GObject *, GAsyncResult *result, gpointer user_data);
  static void on_properties_changed(GDBusConnection *, const gchar *, const gchar *, const gchar *,
                                    const gchar *, GVariant *parameters, gpointer user_data);
  static void on_read(GObject *bus, GAsyncResult *result, gpointer user_data);

  void read_link();
  void read_property();
  void take(std::string_view zone);

  zone_listener m_on_change;
  std::string m_link;
  std::string m_zone;
  gobject_ptr<GFile> m_link_file;
  gobject_ptr<GFileMonitor> m_monitor;
  gobject_ptr<GCancellable> m_cancel;
  gobject_ptr<GDBusConnection> m_bus;
  guint m_subscription = 0;
};

} // namespace shell
