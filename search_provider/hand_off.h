#pragma once

#include "shell/instance_request.h"

#include <gio/gio.h>

#include <filesystem>
#include <optional>
#include <string>

namespace horalo::search {

// Hands a launcher's request to the running Horalo through the action its instance offers on the
// session bus. Where none runs it starts Horalo as the launcher entry does, plainly, and hands the
// request over once the new instance holds its name; the program's own start-up stays as it is.
class hand_off {
public:
  explicit hand_off(std::filesystem::path horalo);
  hand_off(const hand_off &) = delete;
  hand_off &operator=(const hand_off &) = delete;
  ~hand_off();

  void send(GDBusConnection *bus, const shell::launcher_request &request);

  // Whether a start of Horalo is still being waited for.
  bool waiting() const noexcept { return m_watch != 0; }

private:
  static void on_appeared(GDBusConnection *bus, const gchar *, const gchar *, gpointer self);
  static gboolean on_give_up(gpointer self);
  void activate(GDBusConnection *bus, const std::string &line);
  void stop_waiting();

  std::filesystem::path m_horalo;
  std::string m_name;
  std::string m_path;
  guint m_watch = 0;
  guint m_give_up = 0;
  std::optional<std::string> m_waiting_line; // the newest request while Horalo starts
};

} // namespace horalo::search
