// When the host points the web engine at its own zone rules, and reading the rules' version.

#include "zone_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(zone_rules_decision, a_version_is_newer_by_year_then_letters) {
  const struct {
    const char *candidate;
    const char *current;
    bool newer;
  } cases[] = {
      {"2025b", "2022e", true},    {"2022f", "2022e", true},   {"2022e", "2022e", false},
      {"2022d", "2022e", false},   {"2021z", "2022a", false},  {"2022za", "2022z", true},
      {"2022z", "2022za", false},  {"", "2022e", false},       {"2025", "2022e", false},
      {"2025B", "2022e", false},   {"v2025b", "2022e", false}, {"2025b", "", false},
      {"2025b", "unknown", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(horalo::tz_version_newer(c.candidate, c.current), c.newer)
        << c.candidate << " vs " << c.current;
}

TEST(zone_rules_decision, the_variable_is_set_only_for_newer_rules_and_never_over_the_callers) {
  const struct {
    const char *name;
    std::optional<std::string_view> inherited;
    std::optional<std::string_view> file_version;
    const char *icu_version;
    bool use;
  } cases[] = {
      {"newer file", std::nullopt, "2025b", "2022e", true},
      {"same version", std::nullopt, "2022e", "2022e", false},
      {"older file than an updated ICU", std::nullopt, "2025b", "2026a", false},
      {"no readable file", std::nullopt, std::nullopt, "2022e", false},
      {"a value from the environment", "/elsewhere", "2025b", "2022e", false},
      {"an empty value from the environment", "", "2025b", "2022e", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(horalo::should_use_zone_rules(c.inherited, c.file_version, c.icu_version), c.use)
        << c.name;
}

TEST(zone_rules_file, its_version_is_the_system_tz_version) {
  std::ifstream tzdata("/usr/share/zoneinfo/tzdata.zi");
  std::string first_line;
  std::getline(tzdata, first_line);
  EXPECT_EQ(horalo::zone_rules_version(HORALO_ZONE_RULES_DIR).value_or("(none)"),
            first_line.substr(first_line.find_last_of(' ') + 1));
}

TEST(zone_rules_file, a_missing_or_damaged_file_has_no_version) {
  const auto dir = fs::temp_directory_path() / ("zone_rules_test_" + std::to_string(getpid()));
  fs::create_directories(dir);
  EXPECT_EQ(horalo::zone_rules_version(dir), std::nullopt) << "no file";
  std::ofstream(dir / "zoneinfo64.res") << "not a resource bundle";
  EXPECT_EQ(horalo::zone_rules_version(dir), std::nullopt) << "damaged file";
  EXPECT_EQ(horalo::zone_rules_version(dir / "missing"), std::nullopt) << "no folder";
  fs::remove_all(dir);
}

} // namespace
