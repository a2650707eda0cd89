#pragma once

#include "panel_text.h"

#include <gio/gio.h>

#include <functional>
#include <string>

namespace horalo::panel {

// One tray item on the session bus: the freedesktop StatusNotifierItem with its label (the
// Ayatana extension that GNOME's and other panels show), its tooltip and its menu over
// com.canonical.dbusmenu. It registers with the panel's watcher whenever one appears.
class status_item {
public:
  struct actions {
    std::function<void(const std::string &zone)> open; // "": the window as it is
    std::function<void(const std::string &zone)> toggle_label;
    std::function<void()> hide;
  };

  status_item(GDBusConnection *bus, actions on);
  status_item(const status_item &) = delete;
  status_item &operator=(const status_item &) = delete;
  ~status_item();

  // Whether the objects are on the bus; the reason otherwise.
  const std::string &failure() const noexcept { return m_failure; }

  // Shows the view; only what changed is signalled.
  void show(const panel_view &view);

  // Called by D-Bus callbacks; public only for them.
  GVariant *item_property(const gchar *name);
  GVariant *menu_layout(gint parent, gint depth);
  GVariant *menu_item(gint id);
  void menu_event(gint id, const gchar *event, guint32 timestamp);
  void open() { m_on.open({}); }

private:
  static void on_watcher_appeared(GDBusConnection *, const gchar *, const gchar *, gpointer self);
  static void on_watcher_vanished(GDBusConnection *, const gchar *, gpointer self);
  void emit(const char *path, const char *interface, const char *signal, GVariant *args);
  GVariant *tooltip();
  GVariant *item_node(gint id, gint depth);

  GDBusConnection *m_bus;
  actions m_on;
  std::string m_failure;
  guint m_item_object = 0;
  guint m_menu_object = 0;
  guint m_watch = 0;
  bool m_said_no_watcher = false;
  bool m_watcher_seen = false;
  panel_view m_view;
  guint32 m_revision = 1;
};

} // namespace horalo::panel
