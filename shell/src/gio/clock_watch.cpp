#include "clock_watch.h"

#include <glib-unix.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <limits>

namespace shell {

clock_set_watch::~clock_set_watch() { stop(); }

void clock_set_watch::follow(set_listener on_set) {
  stop();
  m_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (m_fd < 0)
    return;
  if (arm() == armed::failed) {
    stop();
    return;
  }
  m_on_set = std::move(on_set);
  m_source = g_unix_fd_add(m_fd, G_IO_IN, on_readable, this);
}

// An absolute timer as far off as the clock goes: it never expires, it is only ever cancelled.
clock_set_watch::armed clock_set_watch::arm() {
  itimerspec far{};
  far.it_value.tv_sec = std::numeric_limits<time_t>::max();
  if (timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) == 0)
    return armed::quietly;
  // A jump since the last read is reported here instead, and the timer is armed all the same.
  return errno == ECANCELED ? armed::after_jump : armed::failed;
}

gboolean clock_set_watch::on_readable(gint fd, GIOCondition, gpointer user_data) {
  auto &watch = *static_cast<clock_set_watch *>(user_data);
  std::uint64_t expiries = 0;
  bool jumped = read(fd, &expiries, sizeof expiries) < 0 && errno == ECANCELED;
  const armed again = watch.arm();
  if (again == armed::failed) {
    watch.m_source = 0;
    watch.stop();
    return G_SOURCE_REMOVE;
  }
  jumped = jumped || again == armed::after_jump;
  if (jumped) {
    ++watch.m_jumps;
    if (watch.m_on_set)
      watch.m_on_set(watch.m_jumps);
  }
  return G_SOURCE_CONTINUE;
}

void clock_set_watch::stop() {
  if (m_source)
    g_source_remove(m_source);
  m_source = 0;
  if (m_fd >= 0)
    close(m_fd);
  m_fd = -1;
}

} // namespace shell
