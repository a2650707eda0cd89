#pragma once

// The C library's local time under TZ: the oracle the zone-rule tests compare ICU with.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace c_library_time {

// Sets TZ for the lifetime of the object; TZ is process-wide, so one at a time.
class scoped_tz {
public:
  explicit scoped_tz(const std::string &value) {
    setenv("TZ", value.c_str(), 1);
    tzset();
  }
  ~scoped_tz() {
    unsetenv("TZ");
    tzset();
  }
  scoped_tz(const scoped_tz &) = delete;
  scoped_tz &operator=(const scoped_tz &) = delete;
};

inline long utoff(std::int64_t t) {
  const auto time = static_cast<std::time_t>(t);
  std::tm tm{};
  localtime_r(&time, &tm);
  return tm.tm_gmtoff;
}

struct change {
  std::int64_t at;
  long before;
  long after;
};

// Every change of offset in [from, to): a daily scan, each change narrowed to its second.
inline std::vector<change> changes(std::int64_t from, std::int64_t to) {
  constexpr std::int64_t day = 86400;
  std::vector<change> out;
  std::int64_t t = from;
  auto state = utoff(t);
  while (t < to) {
    const auto step = std::min(t + day, to);
    if (utoff(step) == state) {
      t = step;
      continue;
    }
    std::int64_t low = t, high = step;
    while (high - low > 1) {
      const auto mid = low + (high - low) / 2;
      (utoff(mid) == state ? low : high) = mid;
    }
    const auto after = utoff(high);
    out.push_back({high, state, after});
    state = after;
    t = high;
  }
  return out;
}

} // namespace c_library_time
