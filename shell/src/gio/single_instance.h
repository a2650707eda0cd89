#pragma once

#include "shell/gio_handles.h"
#include "shell/instance_request.h"
#include "shell/result.h"

#include <gio/gio.h>

#include <functional>
#include <string>
#include <utility>

namespace shell {

// Closes a file descriptor it owns; -1 owns nothing.
class unique_fd {
public:
  unique_fd() = default;
  explicit unique_fd(int fd) : m_fd(fd) {}
  unique_fd(unique_fd &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
  unique_fd &operator=(unique_fd &&other) noexcept;
  unique_fd(const unique_fd &) = delete;
  unique_fd &operator=(const unique_fd &) = delete;
  ~unique_fd();
  int get() const { return m_fd; }

private:
  int m_fd = -1;
};

// What keeps this process the one instance on its data folder, for as long as it lives: the name
// on the session bus when there is one, the lock in the data folder and the socket beside it.
// Requests from later starts reach `present` once the windows exist; the guard keeps its address
// while it lives, as the bus and the socket hold on to it.
struct instance_guard {
  // Hears a launcher's request to show something, after the windows are presented.
  std::function<void(const launcher_request &)> on_launcher_request;
  gobject_ptr<GApplication> application;
  gobject_ptr<GSocketService> listener;
  unique_fd lock;
  std::function<void(const std::string &startup_id)> present;

  instance_guard() = default;
  instance_guard(const instance_guard &) = delete;
  instance_guard &operator=(const instance_guard &) = delete;
};

enum class instance_role {
  first,     // this process runs the application
  presented, // another one already did, and now shows its windows
};

// Makes this process the one instance for `data_folder` (open as `folder`), or has the running
// one present its windows, handing on the launcher's startup id. Where the folder cannot hold a
// lock and a socket, the process runs unguarded and says so on stderr.
result<instance_role> claim_instance(instance_guard &guard, const std::string &identifier,
                                     const std::string &data_folder, const unique_fd &folder,
                                     const std::string &startup_id);

} // namespace shell
