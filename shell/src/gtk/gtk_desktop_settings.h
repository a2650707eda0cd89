#pragma once

#include "desktop_settings.h"
#include "gtk_handles.h"

#include <gio/gio.h>

#include <functional>
#include <string_view>

namespace shell::gtk {

// Follows the desktop's colour scheme and clock format from the Settings portal, live. The
// colour scheme goes to GTK's settings, which the web views' prefers-color-scheme follows; the
// clock format is kept for the page, and a listener hears of every change. The clock falls back
// to GSettings where the portal lacks it. Without a session bus or a portal nothing changes.
class desktop_settings {
public:
  using clock_listener = std::function<void(clock_format)>;

  desktop_settings() = default;
  desktop_settings(const desktop_settings &) = delete;
  desktop_settings &operator=(const desktop_settings &) = delete;
  ~desktop_settings();

  // Starts reading; answers arrive on the main loop. Call once, after GTK is initialised.
  void follow(clock_listener on_clock_change);

  clock_format clock() const noexcept { return m_clock; }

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
  void apply(color_scheme scheme);
  void set_clock(clock_format format);

  clock_listener m_on_clock_change;
  clock_format m_clock = clock_format::hours_24;
  gobject_ptr<GCancellable> m_cancel;
  gobject_ptr<GDBusConnection> m_bus;
  guint m_subscription = 0;
  gobject_ptr<GSettings> m_gsettings;
  bool m_set_dark = false;  // GTK's prefer-dark setting is ours, not the session's
  bool m_set_theme = false; // likewise the theme name
};

} // namespace shell::gtk
