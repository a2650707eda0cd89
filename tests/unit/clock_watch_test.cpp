// The shell's report of the wall clock's jumps, against a stand-in for the kernel's timers: the
// native test can set the clock only where the process has the right to, and skips elsewhere.

#include "shell/clock_watch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// A timer as the kernel keeps one: setting the wall clock cancels a timer on CLOCK_REALTIME that
// was armed absolute with TFD_TIMER_CANCEL_ON_SET, and the next read fails with ECANCELED. Other
// timers (CLOCK_MONOTONIC, or armed without the flag) never hear of it. A pipe stands for the
// timer's descriptor, so the main loop polls it as it polls the kernel's.
class stand_in_timers final : public shell::timer_source {
public:
  ~stand_in_timers() override {
    for (const int fd : {m_read_end, m_write_end})
      if (fd >= 0)
        close(fd);
  }

  int create(clockid_t clock, int flags) override {
    if (m_refuse)
      return errno = EINVAL, -1;
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0)
      return -1;
    m_read_end = ends[0];
    m_write_end = ends[1];
    m_clock = clock;
    m_create_flags = flags;
    return m_read_end;
  }
  int set_time(int, int flags, const itimerspec &) override {
    m_cancel_on_set = (flags & TFD_TIMER_ABSTIME) && (flags & TFD_TIMER_CANCEL_ON_SET);
    return 0;
  }
  ssize_t read_expiries(int fd, std::uint64_t &) override {
    char drained[16];
    while (read(fd, drained, sizeof drained) > 0) {
    }
    if (m_cancelled) {
      m_cancelled = false;
      return errno = ECANCELED, -1;
    }
    return errno = EAGAIN, -1;
  }
  void close_timer(int fd) override {
    close(fd);
    if (fd == m_read_end)
      m_read_end = -1;
  }

  // Someone sets the machine's clock.
  void set_clock() {
    if (m_clock != CLOCK_REALTIME || !m_cancel_on_set || m_write_end < 0)
      return;
    m_cancelled = true;
    const char wake = 1;
    ASSERT_EQ(write(m_write_end, &wake, 1), 1);
  }
  // The timer's descriptor becomes readable without a jump (as a spurious wake-up would).
  void wake_without_jump() {
    const char wake = 1;
    ASSERT_EQ(write(m_write_end, &wake, 1), 1);
  }
  void refuse() { m_refuse = true; }
  int create_flags() const { return m_create_flags; }

private:
  bool m_refuse = false;
  clockid_t m_clock = -1;
  int m_create_flags = 0;
  bool m_cancel_on_set = false;
  bool m_cancelled = false;
  int m_read_end = -1;
  int m_write_end = -1;
};

// Runs what the main loop has ready, as the window's loop would between frames.
void run_ready_sources() {
  for (int i = 0; i < 100 && g_main_context_iteration(nullptr, FALSE); ++i) {
  }
}

TEST(clock_watch, reports_each_time_the_wall_clock_is_set_with_the_count_so_far) {
  const struct {
    const char *name;
    std::vector<char> events; // 's': the clock is set, 'w': a wake-up without a jump
    std::vector<std::uint64_t> heard;
  } cases[] = {
      {"one setting", {'s'}, {1}},
      {"three settings, each heard", {'s', 's', 's'}, {1, 2, 3}},
      {"a wake-up without a jump says nothing", {'w'}, {}},
      {"settings around a wake-up", {'s', 'w', 's'}, {1, 2}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    stand_in_timers timers;
    shell::clock_set_watch watch(timers);
    std::vector<std::uint64_t> heard;
    watch.follow([&](std::uint64_t count) { heard.push_back(count); });
    ASSERT_TRUE(watch.following());
    EXPECT_TRUE(timers.create_flags() & TFD_NONBLOCK) << "a read never blocks the main loop";
    for (const char event : c.events) {
      if (event == 's')
        timers.set_clock();
      else
        timers.wake_without_jump();
      run_ready_sources();
    }
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(watch.jumps(), c.heard.size());
  }
}

TEST(clock_watch, reports_nothing_where_the_kernel_has_no_such_timer) {
  stand_in_timers timers;
  timers.refuse();
  shell::clock_set_watch watch(timers);
  bool heard = false;
  watch.follow([&](std::uint64_t) { heard = true; });
  EXPECT_FALSE(watch.following());
  run_ready_sources();
  EXPECT_FALSE(heard);
}

} // namespace
