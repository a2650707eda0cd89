/*
 * Looks for the first unquoted H or h in a time pattern; a doubled quote flips the flag twice,
 * changing nothing.
 */
#include "locale_clock.h"

namespace shell {

clock_format clock_format_of_time_pattern(std::string_view pattern) {
  bool quoted = false;
  for (char c : pattern) {
    if (c == '\'') {
      quoted = !quoted;
    } else if (!quoted && c == 'H') {
      return clock_format::hours_24;
    } else if (!quoted && c == 'h') {
      return clock_format::hours_12;
    }
  }
  return clock_format::hours_24;
}

} // namespace shell
