#pragma once

#include "hand_off.h"
#include "panel_document.h"
#include "status_item.h"

#include "shell/clock_watch.h"
#include "shell/desktop_settings_watch.h"
#include "shell/gio_handles.h"
#include "shell/time_zone.h"

#include <gio/gio.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace horalo::panel {

struct panel_places {
  std::string data_folder;      // where the window writes the document
  std::string entry;            // the autostart entry; its removal ends the panel clock
  std::filesystem::path horalo; // the program "Open Horalo" starts when none runs
  std::string local_time;       // the link that names the machine's zone, /etc/localtime
};

// The panel clock: the pinned zones' times in the desktop's panel. It sleeps between minutes and
// wakes for the minute, a jump of the clock, a new machine zone or clock format, and a new
// document.
class panel_clock {
public:
  explicit panel_clock(panel_places places);
  panel_clock(const panel_clock &) = delete;
  panel_clock &operator=(const panel_clock &) = delete;
  ~panel_clock();

  // Runs until the entry goes or "Hide from Panel"; the exit status.
  int run();

private:
  static gboolean on_minute(gpointer self);
  static gboolean on_redraw(gpointer self);
  static void on_document_changed(GFileMonitor *, GFile *, GFile *, GFileMonitorEvent,
                                  gpointer self);
  static void on_entry_changed(GFileMonitor *, GFile *, GFile *, GFileMonitorEvent event,
                               gpointer self);

  void read_document();
  void read_label_choice();
  void toggle_label(const std::string &zone);
  void redraw_soon(bool reread);
  void draw();
  void arm_minute();
  void quit();

  panel_places m_places;
  std::string m_document_path;
  std::string m_choice_path;
  document m_document;
  std::string m_said_failure;
  std::optional<std::vector<std::string>> m_label_choice;
  shell::gobject_ptr<GDBusConnection> m_bus;
  std::unique_ptr<status_item> m_item;
  std::unique_ptr<search::hand_off> m_hand_off;
  shell::desktop_settings m_desktop;
  shell::time_zone_watch m_zone;
  shell::clock_set_watch m_clock_sets;
  shell::gobject_ptr<GFileMonitor> m_document_monitor;
  shell::gobject_ptr<GFileMonitor> m_entry_monitor;
  GMainLoop *m_loop = nullptr;
  guint m_minute = 0;
  guint m_redraw = 0;
  bool m_reread = false;
};

} // namespace horalo::panel
