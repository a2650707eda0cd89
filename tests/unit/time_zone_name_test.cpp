// Which zone names the shell hands to the page when the machine's zone changes.

#include "shell/time_zone_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The accepted names begin with a letter and have one to four parts joined by single slashes; a
// fifth part, an empty part or a part made of dots is refused. A name of 64 characters still
// passes and one of 65 does not. Quotes, blanks, line ends and bytes beyond ASCII are refused as
// well.
TEST(time_zone_name, identifiers_of_the_tz_database_and_nothing_else) {
  const struct {
    std::string name;
    bool valid;
  } cases[] = {
      {"Europe/London", true},
      {"America/Argentina/Buenos_Aires", true},
      {"America/Port-au-Prince", true},
      {"Etc/GMT+5", true},
      {"Etc/GMT-14", true},
      {"UTC", true},
      {"", false},
      {"/Europe/London", false},
      {"Europe/London/", false},
      {"Europe//London", false},
      {"../../etc/passwd", false},
      {"Europe/./London", false},
      {"Europe/London\"", false},
      {"Asia/Tokyo</script>", false},
      {"Asia/Tokyo\n", false},
      {"Asia/Tokyo x", false},
      {"Europe/Lond\xC3\xB6n", false},
      {"5Zone/Name", false},
      {"A/B/C/D", true},
      {"A/B/C/D/E", false},
      {std::string(64, 'A'), true},
      {std::string(65, 'A'), false},
      {"Europe/" + std::string(100000, 'x'), false},
  };
  for (const auto &c : cases) {
    // The longest name has 100,007 characters; the cut keeps the trace short and still shows the
    // 65-character name whole.
    SCOPED_TRACE(c.name.substr(0, 80));
    EXPECT_EQ(shell::is_zone_name(c.name), c.valid);
  }
}

// The zone is what follows the zoneinfo folder, less a leading posix or right folder. An empty
// rest or one that climbs out with dots gives none, and zoneinfo-backup does not count as the
// folder.
TEST(time_zone_name, zone_from_the_target_of_the_local_time_link) {
  const struct {
    const char *target;
    std::optional<std::string> zone;
  } cases[] = {
      {"/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo"},
      {"../usr/share/zoneinfo/Europe/London", "Europe/London"},
      {"/usr/share/zoneinfo/posix/America/New_York", "America/New_York"},
      {"/usr/share/zoneinfo/right/Asia/Kolkata", "Asia/Kolkata"},
      {"/usr/share/zoneinfo/UTC", "UTC"},
      {"/var/db/timezone/zoneinfo/Pacific/Chatham", "Pacific/Chatham"},
      {"/usr/share/zoneinfo/", std::nullopt},
      {"/usr/share/zoneinfo/../../../etc/shadow", std::nullopt},
      {"/etc/zoneinfo-backup", std::nullopt},
      {"/tmp/Asia/Tokyo", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(shell::zone_of_link_target(c.target), c.zone);
  }
}

} // namespace
