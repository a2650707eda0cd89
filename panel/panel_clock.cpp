#include "panel_clock.h"

#include "shell/panel_companion.h"
#include "shell/time_zone_name.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace horalo::panel {
namespace {

constexpr const char *k_identifier = "org.horalo.horalo";
constexpr const char *k_bus_name = "org.horalo.horalo.Panel";
constexpr std::string_view k_choice_name = "panel-label.json";
// Changes that come in a burst (a thousand pins set at once) are drawn once, a frame later.
constexpr guint k_redraw_ms = 16;
constexpr std::size_t k_max_choice_bytes = 16 * 1024;

std::int64_t now_seconds() { return g_get_real_time() / G_USEC_PER_SEC; }

// Holds the bus name, so that a second start leaves the one item in the panel.
bool own_name(GDBusConnection *bus) {
  GVariant *reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", k_bus_name, 4u /* DBUS_NAME_FLAG_DO_NOT_QUEUE */),
      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  guint32 result = 0;
  if (reply) {
    g_variant_get(reply, "(u)", &result);
    g_variant_unref(reply);
  }
  return result == 1;
}

shell::gobject_ptr<GFileMonitor> monitor(const std::string &path, GCallback callback,
                                              gpointer self) {
  shell::gobject_ptr<GFile> file(g_file_new_for_path(path.c_str()));
  shell::gobject_ptr<GFileMonitor> watch(
      g_file_monitor_file(file.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr));
  if (watch)
    g_signal_connect(watch.get(), "changed", callback, self);
  return watch;
}

} // namespace

panel_clock::panel_clock(panel_places places) : m_places(std::move(places)) {
  const shell::gchar_ptr document(g_build_filename(
      m_places.data_folder.c_str(), std::string(k_document_name).c_str(), nullptr));
  const shell::gchar_ptr choice(
      g_build_filename(m_places.data_folder.c_str(), std::string(k_choice_name).c_str(), nullptr));
  m_document_path = document.get();
  m_choice_path = choice.get();
}

panel_clock::~panel_clock() {
  if (m_minute)
    g_source_remove(m_minute);
  if (m_redraw)
    g_source_remove(m_redraw);
  if (m_loop)
    g_main_loop_unref(m_loop);
}

int panel_clock::run() {
  GError *failure = nullptr;
  m_bus.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure));
  if (!m_bus) {
    std::fprintf(stderr, "horalo-panel: no session bus: %s\n", failure->message);
    g_error_free(failure);
    return 101;
  }
  if (!own_name(m_bus.get()))
    return 0;
  m_loop = g_main_loop_new(nullptr, FALSE);
  m_hand_off = std::make_unique<search::hand_off>(m_places.horalo);
  m_item = std::make_unique<status_item>(
      m_bus.get(),
      status_item::actions{.open =
                               [this](const std::string &zone) {
                                 shell::launcher_request request;
                                 request.place = zone;
                                 m_hand_off->send(m_bus.get(), request);
                               },
                           .toggle_label = [this](const std::string &zone) { toggle_label(zone); },
                           .hide =
                               [this] {
                                 shell::remove_panel_entry(k_identifier);
                                 quit();
                               }});
  if (!m_item->failure().empty()) {
    std::fprintf(stderr, "horalo-panel: cannot offer the tray item: %s\n",
                 m_item->failure().c_str());
    return 101;
  }
  m_document_monitor = monitor(m_document_path, G_CALLBACK(on_document_changed), this);
  // GLib looks for a missing folder every few seconds; without its folder there is no entry to go.
  if (const shell::gchar_ptr folder(g_path_get_dirname(m_places.entry.c_str()));
      g_file_test(folder.get(), G_FILE_TEST_IS_DIR))
    m_entry_monitor = monitor(m_places.entry, G_CALLBACK(on_entry_changed), this);
  read_label_choice();
  read_document();
  m_desktop.follow([this](shell::clock_format) { redraw_soon(false); });
  m_zone.follow(m_places.local_time, [this](const std::string &) { redraw_soon(false); });
  m_clock_sets.follow([this](std::uint64_t) { redraw_soon(false); });
  draw();
  g_main_loop_run(m_loop);
  return 0;
}

void panel_clock::quit() {
  if (m_loop)
    g_main_loop_quit(m_loop);
}

void panel_clock::read_document() {
  auto read = horalo::panel::read_document(m_document_path);
  if (read.value) {
    m_document = std::move(*read.value);
    m_said_failure.clear();
    return;
  }
  // No document is no pins; a damaged one keeps the pins last read, and is reported once.
  if (!g_file_test(m_document_path.c_str(), G_FILE_TEST_EXISTS)) {
    m_document = {};
  } else if (read.failure != m_said_failure) {
    std::fprintf(stderr, "horalo-panel: %s is left unread: %s\n", m_document_path.c_str(),
                 read.failure.c_str());
    m_said_failure = read.failure;
  }
}

void panel_clock::read_label_choice() {
  const auto text = read_private_text(m_choice_path, k_max_choice_bytes);
  m_label_choice.reset();
  if (!text.value)
    return;
  const auto parsed = nlohmann::json::parse(*text.value, nullptr, false);
  if (!parsed.is_array())
    return;
  std::vector<std::string> zones;
  for (const auto &zone : parsed)
    if (zone.is_string() && shell::is_zone_name(zone.get<std::string>()))
      zones.push_back(zone.get<std::string>());
  m_label_choice = std::move(zones);
}

void panel_clock::toggle_label(const std::string &zone) {
  std::vector<std::string> zones;
  const auto view = make_view({m_document, m_label_choice, wall_clock{}, now_seconds()});
  for (const auto &line : view.lines)
    if (line.in_label != (line.zone == zone))
      zones.push_back(line.zone);
  m_label_choice = zones;
  if (const auto failure = shell::write_private_file(m_places.data_folder, k_choice_name,
                                                          nlohmann::json(zones).dump()))
    std::fprintf(stderr, "horalo-panel: cannot keep the label's zones: %s\n", failure->c_str());
  draw();
}

void panel_clock::redraw_soon(bool reread) {
  m_reread = m_reread || reread;
  if (!m_redraw)
    m_redraw = g_timeout_add(k_redraw_ms, on_redraw, this);
}

gboolean panel_clock::on_redraw(gpointer self) {
  auto &clock = *static_cast<panel_clock *>(self);
  clock.m_redraw = 0;
  if (clock.m_reread) {
    clock.m_reread = false;
    clock.read_document();
  }
  clock.draw();
  return G_SOURCE_REMOVE;
}

void panel_clock::draw() {
  const std::int64_t now = now_seconds();
  const wall_clock machine = zone_clock::machine(m_zone.zone()).at(now);
  const hour_form form =
      m_desktop.clock() == shell::clock_format::hours_12 ? hour_form::h12 : hour_form::h24;
  m_item->show(make_view({m_document, m_label_choice, machine, now, form}));
  arm_minute();
}

// One wake-up a minute, just after the minute turns. Timers run on the monotonic clock, so a jump
// of the wall clock is heard from the kernel and the minute armed again from there.
void panel_clock::arm_minute() {
  if (m_minute)
    g_source_remove(m_minute);
  const gint64 now = g_get_real_time();
  const gint64 into_minute = now % (60 * G_USEC_PER_SEC);
  const auto wait_ms = static_cast<guint>((60 * G_USEC_PER_SEC - into_minute) / 1000 + 1);
  m_minute = g_timeout_add(wait_ms, on_minute, this);
}

gboolean panel_clock::on_minute(gpointer self) {
  auto &clock = *static_cast<panel_clock *>(self);
  clock.m_minute = 0;
  clock.draw();
  return G_SOURCE_REMOVE;
}

void panel_clock::on_document_changed(GFileMonitor *, GFile *, GFile *, GFileMonitorEvent,
                                      gpointer self) {
  static_cast<panel_clock *>(self)->redraw_soon(true);
}

void panel_clock::on_entry_changed(GFileMonitor *, GFile *, GFile *, GFileMonitorEvent event,
                                   gpointer self) {
  if (event == G_FILE_MONITOR_EVENT_DELETED || event == G_FILE_MONITOR_EVENT_MOVED_OUT)
    static_cast<panel_clock *>(self)->quit();
}

} // namespace horalo::panel
