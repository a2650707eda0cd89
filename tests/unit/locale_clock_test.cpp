// The 12 or 24 hour clock a Windows locale's time pattern asks for.

#include "locale_clock.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using shell::clock_format;

TEST(locale_clock, time_patterns_of_common_locales) {
  const struct {
    std::string_view pattern;
    clock_format format;
  } cases[] = {
      {"HH:mm:ss", clock_format::hours_24},    // en-GB, de-DE
      {"H:mm:ss", clock_format::hours_24},     // fr-CA
      {"h:mm:ss tt", clock_format::hours_12},  // en-US
      {"tt h:mm:ss", clock_format::hours_12},  // ko-KR
      {"hh:mm:ss tt", clock_format::hours_12}, // en-PH
      {"'Uhr' HH:mm", clock_format::hours_24}, // quoted text that holds an h
      {"'h' H:mm", clock_format::hours_24},    // a quoted h before the field
      {"'H' h:mm", clock_format::hours_12},    // a quoted H before the field
      {"mm:ss", clock_format::hours_24},       // no hour field at all
      {"", clock_format::hours_24},
      {"'unterminated h", clock_format::hours_24},
  };
  for (const auto &c : cases)
    EXPECT_EQ(shell::clock_format_of_time_pattern(c.pattern), c.format) << c.pattern;
}

} // namespace
