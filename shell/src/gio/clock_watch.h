#pragma once

#include <glib.h>

#include <cstdint>
#include <functional>

namespace shell {

// Tells when the machine's wall clock jumps: set by hand or by a time service, or moved on when the
// machine wakes from sleep. Timers run on the monotonic clock, which stands still through both, so
// a page told of the jump can correct its time at once instead of checking the wall clock on a
// timer. The kernel reports each jump to a timer that is cancelled when the clock is set.
class clock_set_watch {
public:
  using set_listener = std::function<void(std::uint64_t)>;

  clock_set_watch() = default;
  clock_set_watch(const clock_set_watch &) = delete;
  clock_set_watch &operator=(const clock_set_watch &) = delete;
  ~clock_set_watch();

  // Starts watching; each jump arrives on the main loop with the count of jumps so far.
  void follow(set_listener on_set);

  // Whether jumps are reported; false where the kernel offers no such timer.
  bool following() const noexcept { return m_fd >= 0; }
  std::uint64_t jumps() const noexcept { return m_jumps; }

private:
  enum class armed { quietly, after_jump, failed };

  static gboolean on_readable(gint fd, GIOCondition condition, gpointer user_data);
  armed arm();
  void stop();

  set_listener m_on_set;
  int m_fd = -1;
  guint m_source = 0;
  std::uint64_t m_jumps = 0;
};

} // namespace shell
