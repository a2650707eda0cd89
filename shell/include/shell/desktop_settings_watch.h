#pragma once

#include "shell/desktop_settings.h"
#include "shell/gio_handles.h"

#include <gio/gio.h>

#include <functional>
#include <string_view>

namespace shell {

// Follows the desktop's colour scheme and clock format from the Settings portal, live, with GIO
// alone, so a helper without GTK reads them too. Listeners hear of every change; the clock format
// is also kept for whoever asks. The clock falls back to GSettings where the portal lacks it.
// Without a session bus or a portal nothing changes.
class desktop_settings {
public:
  using clock_listener = std::function<void(clock_format)>;
  using scheme_listener = std::function<void(color_scheme)>;

  desktop_settings() = default;
  desktop_settings(const desktop_settings &) = delete;
  desktop_settings &operator=(const desktop_settings &) = delete;
  ~desktop_settings();

  // Starts reading; answers arrive on the main loop. Call once.
  void follow(clock_listener on_clock_change, scheme_listener on_scheme_change = {});

  clock_format clock() const noexcept { return m_clock; }
  // Whether the first reading of the clock has ended, with a value or without one.
  bool clock_read() const noexcept { return m_clock_read; }

private:
  struct pending_read;

  static void on_bus(GObject *, GAsyncResult *result, gpointer user_data);
  static void on_read(GObject *bus, GAsyncResult *result, gpointer user_data);
  static void on_setting_changed(GDBusConnection *, const gchar *, const gchar *, const gchar *,
                                 const gchar *, GVariant *parameters, gpointer user_data);
  static void on_gsettings_changed(GSettings *, const gchar *, gpointer user_data);

  void read(std::string_view key, bool legacy);
  void take(std::string_view space, std::string_view key, GVariant *value);
  void use_gsettings_clock();
  void set_clock(clock_format format);

  clock_listener m_on_clock_change;
  scheme_listener m_on_scheme_change;
  clock_format m_clock = clock_format::hours_24;
  bool m_clock_read = false;
  gobject_ptr<GCancellable> m_cancel;
  gobject_ptr<GDBusConnection> m_bus;
  guint m_subscription = 0;
  gobject_ptr<GSettings> m_gsettings;
};

} // namespace shell
