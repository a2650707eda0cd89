// When the host points the web engine at its own zone rules, and reading the rules' version.

#include "zone_rules.h"

#include <gtest/gtest.h>
#include <unicode/ucal.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Plain string comparison is not enough: "2025", "2025B" and "v2025b" sort after "2022e" yet must
// not count as newer. A malformed or empty version on either side gives false. After z the letters
// go on with za, so 2022za is newer than 2022z.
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

// The newest of ICU's, shipped and cached rules is used. On a tie ICU's own go before the shipped
// file, and the shipped file before the cache. Conversion is wanted when the system is newer than
// the rules chosen: with system 2027a, shipped 2025b, cache 2026f and ICU 2022e, the cache is used
// and a conversion is asked for. An inherited value stops both.
TEST(zone_rules_decision, the_newest_rules_win_and_only_a_newer_system_is_converted) {
  using horalo::zone_rules_folder;
  const auto e = [](const char *text) { return tz_edition::parse(text); };
  const std::nullopt_t none = std::nullopt;
  // An empty edition stands for rules that are absent or unreadable; the decision treats the two
  // alike.
  const struct {
    const char *name;
    bool inherited;
    std::optional<tz_edition::edition> system, shipped, cache, icu;
    zone_rules_folder use;
    bool convert;
  } cases[] = {
      {"shipped file as new as the system", false, e("2025b"), e("2025b"), none, e("2022e"),
       zone_rules_folder::shipped, false},
      {"system newer than the shipped file", false, e("2026f"), e("2025b"), none, e("2022e"),
       zone_rules_folder::shipped, true},
      {"shipped file newer than the system", false, e("2025b"), e("2026a"), none, e("2022e"),
       zone_rules_folder::shipped, false},
      {"ICU newer than both", false, e("2025b"), e("2025a"), none, e("2026a"),
       zone_rules_folder::icu_own, false},
      {"ICU as new as the system", false, e("2025b"), e("2025b"), none, e("2025b"),
       zone_rules_folder::icu_own, false},
      {"system newer than an updated ICU", false, e("2026f"), e("2025b"), none, e("2026a"),
       zone_rules_folder::icu_own, true},
      {"system unreadable", false, none, e("2025b"), none, e("2022e"), zone_rules_folder::shipped,
       false},
      {"system unreadable, cache newest", false, none, e("2025b"), e("2026f"), e("2022e"),
       zone_rules_folder::cache, false},
      {"cache present and current", false, e("2026f"), e("2025b"), e("2026f"), e("2022e"),
       zone_rules_folder::cache, false},
      {"cache stale, system newer still", false, e("2027a"), e("2025b"), e("2026f"), e("2022e"),
       zone_rules_folder::cache, true},
      {"cache stale behind a shipped file the package updated", false, e("2027a"), e("2027a"),
       e("2026f"), e("2022e"), zone_rules_folder::shipped, false},
      {"cache as new as the shipped file", false, e("2026f"), e("2026f"), e("2026f"), e("2022e"),
       zone_rules_folder::shipped, false},
      {"no shipped file, no cache", false, e("2025b"), none, none, e("2022e"),
       zone_rules_folder::icu_own, true},
      {"unreadable cache", false, e("2026f"), e("2025b"), none, e("2022e"),
       zone_rules_folder::shipped, true},
      {"nothing readable", false, none, none, none, none, zone_rules_folder::icu_own, false},
      {"ICU's version unreadable", false, e("2025b"), e("2025b"), none, none,
       zone_rules_folder::shipped, false},
      {"a value from the environment", true, e("2026f"), e("2025b"), none, e("2022e"),
       zone_rules_folder::icu_own, false},
  };
  for (const auto &c : cases) {
    // The fields are filled by position and four of them have the same type, so a changed order
    // would still compile and mix up the editions.
    const auto choice =
        horalo::choose_zone_rules({c.inherited, c.system, c.shipped, c.cache, c.icu});
    EXPECT_EQ(choice.use, c.use) << c.name;
    EXPECT_EQ(choice.convert_into_cache, c.convert) << c.name;
  }
}

// An XDG_CACHE_HOME that is empty or relative counts as unset and gives way to .cache under the
// home folder. If the home folder is missing or relative too, there is no cache folder at all.
TEST(zone_rules_decision, the_cache_lies_in_the_users_cache_folder) {
  const struct {
    const char *xdg_cache_home;
    const char *home;
    const char *expected; // nullptr: none
  } cases[] = {
      {"/c", "/h", "/c/org.horalo.horalo/icu"},
      {nullptr, "/h", "/h/.cache/org.horalo.horalo/icu"},
      {"", "/h", "/h/.cache/org.horalo.horalo/icu"},
      {"relative", "/h", "/h/.cache/org.horalo.horalo/icu"},
      {nullptr, nullptr, nullptr},
      {nullptr, "relative", nullptr},
  };
  for (const auto &c : cases) {
    // "(none)" stands for a missing result on both sides, so one comparison covers the paths and
    // the refusals.
    const auto folder = horalo::zone_rules_cache_folder(c.xdg_cache_home, c.home);
    EXPECT_EQ(folder ? folder->string() : "(none)", c.expected ? c.expected : "(none)")
        << (c.xdg_cache_home ? c.xdg_cache_home : "(unset)") << ", "
        << (c.home ? c.home : "(unset)");
  }
}

// Takes the word after the last space, "2025b" from "# version 2025b". The rules folder is fixed
// when the test is built, so rules built from an older system database fail here after the system
// is updated.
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
  // Must come before the file is written, as the folder has to be still empty.
  EXPECT_EQ(horalo::zone_rules_version(dir), std::nullopt) << "no file";
  // The unnamed stream closes at the end of this statement, so the text is on disk before the next
  // line reads it.
  std::ofstream(dir / "zoneinfo64.res") << "not a resource bundle";
  EXPECT_EQ(horalo::zone_rules_version(dir), std::nullopt) << "damaged file";
  EXPECT_EQ(horalo::zone_rules_version(dir / "missing"), std::nullopt) << "no folder";
  fs::remove_all(dir);
}

// About names this edition: the built file's wherever the engine is pointed at it, else ICU's own.
TEST(zone_rules_file, the_edition_in_use_follows_the_folder_the_engine_reads) {
  UErrorCode status = U_ZERO_ERROR;
  // What ICU reports in this process, and the expected answer in the cases where the folder gives
  // no rules.
  const std::string icu_own = ucal_getTZDataVersion(&status);
  ASSERT_TRUE(U_SUCCESS(status));
  // If the built rules cannot be read, "(none)" becomes the expected edition and the case fails
  // with a readable mismatch.
  const std::string built = horalo::zone_rules_version(HORALO_ZONE_RULES_DIR).value_or("(none)");
  const struct {
    const char *name;
    const char *files_dir;
    std::string edition;
  } cases[] = {
      {"unset", nullptr, icu_own},
      {"empty", "", icu_own},
      {"the built rules", HORALO_ZONE_RULES_DIR, built},
      {"a folder without rules", "/nonexistent/zone-rules", icu_own},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is passed as an argument, so the cases need no change to the environment; nullptr
    // stands for an unset variable.
    EXPECT_EQ(horalo::zone_rules_edition_in_use(c.files_dir), c.edition);
  }
}

} // namespace
