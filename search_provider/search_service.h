#pragma once

#include "answer_engine.h"
#include "hand_off.h"
#include "shell/desktop_settings_watch.h"

#include <gio/gio.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace horalo::search {

inline constexpr const char *k_bus_name = "org.horalo.horalo.SearchProvider";
inline constexpr const char *k_shell_path = "/org/horalo/horalo/SearchProvider";
inline constexpr const char *k_runner_path = "/org/horalo/horalo/Runner";

// Serves GNOME Shell's org.gnome.Shell.SearchProvider2 and KRunner's org.kde.krunner1 on one bus
// name, from one answer engine, and quits its loop after a minute without a call.
class search_service {
public:
  // `horalo`: the program that shows what a result is about.
  explicit search_service(std::filesystem::path horalo);
  search_service(const search_service &) = delete;
  search_service &operator=(const search_service &) = delete;
  ~search_service();

  // Starts reading the desktop's clock; its answer comes in as the main context runs.
  void follow_desktop();
  // Waits for the desktop's clock, takes the bus name and answers from `engine` until idle; the
  // exit status.
  int run(std::unique_ptr<answer_engine> engine);

private:
  struct answer {
    std::string id, zone, name, description;
  };

  static void on_call(GDBusConnection *, const gchar *sender, const gchar *path,
                      const gchar *interface, const gchar *method, GVariant *parameters,
                      GDBusMethodInvocation *invocation, gpointer self);
  static void on_bus_acquired(GDBusConnection *, const gchar *, gpointer self);
  static void on_name_lost(GDBusConnection *, const gchar *, gpointer self);
  static gboolean on_idle(gpointer self);

  void shell_call(const std::string &method, GVariant *parameters, GDBusMethodInvocation *call);
  void runner_call(const std::string &method, GVariant *parameters, GDBusMethodInvocation *call);
  std::vector<answer> answers_for(const std::vector<std::string> &terms);
  std::optional<answer> answer_of(const std::string &id);
  void show(const std::string &id, const std::string &search);
  void copy_to_clipboard(const std::string &text);
  void touch();

  std::unique_ptr<answer_engine> m_engine;
  hand_off m_hand_off;
  shell::desktop_settings m_settings;
  GMainLoop *m_loop = nullptr;
  GDBusConnection *m_bus = nullptr;
  guint m_owner = 0;
  guint m_idle_ms;
  guint m_idle = 0;
  std::vector<guint> m_objects;
  int m_status = 0;
  // The last answers given, so metas and activation read the texts the query gave.
  std::map<std::string, answer> m_recent;
  std::deque<std::string> m_recent_order;
};

} // namespace horalo::search
