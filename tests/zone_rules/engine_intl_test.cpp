// The web engine's own JavaScript engine (JavaScriptCore of WebKitGTK 4.1, on the system's ICU)
// formats times by the built zone rules once ICU_TIMEZONE_FILES_DIR points at them, as the web
// process does when the host has set the variable: Intl shows what TZ=<zone> date shows.
//
// The variable is set in main() before the engine starts: ICU reads it once per process.

#include "c_library_time.h"
#include "command_output.h"

#include <gtest/gtest.h>
#include <jsc/jsc.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char *k_zoneinfo = "/usr/share/zoneinfo";

// Runs a script in a fresh context and returns its result as text.
std::string evaluate(const std::string &script) {
  JSCContext *context = jsc_context_new();
  JSCValue *value = jsc_context_evaluate(context, script.c_str(), -1);
  std::string out;
  if (JSCException *exception = jsc_context_get_exception(context)) {
    out = std::string("exception: ") + jsc_exception_get_message(exception);
  } else {
    char *text = jsc_value_to_string(value);
    out = text;
    g_free(text);
  }
  g_object_unref(value);
  g_object_unref(context);
  return out;
}

// Local time the way the page writes it ("en-GB", 24-hour), for `zone` at `instants` (seconds).
std::vector<std::string> engine_times(const std::string &zone,
                                      const std::vector<std::int64_t> &instants) {
  std::string list;
  for (const auto t : instants)
    list += std::to_string(t) + "000,";
  const auto text = evaluate(
      "const f = new Intl.DateTimeFormat('en-GB', {timeZone: '" + zone +
      "', year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit',"
      " hourCycle: 'h23'});"
      "[" +
      list + "].map(t => f.format(new Date(t))).join('\\n')");
  std::vector<std::string> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    out.push_back(line);
  return out;
}

std::string c_library_time_text(const std::string &zone, std::int64_t t) {
  const c_library_time::scoped_tz tz(":" + std::string(k_zoneinfo) + "/" + zone);
  const auto time = static_cast<std::time_t>(t);
  std::tm tm{};
  localtime_r(&time, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%d/%m/%Y, %H:%M", &tm);
  return text;
}

std::int64_t utc(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  return timegm(&tm);
}

TEST(web_engine_intl, shows_the_system_time_where_icu_s_own_rules_are_out_of_date) {
  const struct {
    const char *zone;
    std::int64_t at;
  } cases[] = {
      {"Asia/Almaty", utc(2025, 7, 15, 22, 36)},        // one time zone since March 2024
      {"Africa/Cairo", utc(2025, 7, 15, 12, 0)},        // summer time again since 2023
      {"America/Mexico_City", utc(2025, 7, 15, 12, 0)}, // no summer time since 2022
      {"Pacific/Fiji", utc(2025, 12, 15, 12, 0)},       // no summer time since 2022
  };
  for (const auto &c : cases) {
    const auto shown = engine_times(c.zone, {c.at});
    ASSERT_EQ(shown.size(), 1u) << c.zone;
    EXPECT_EQ(shown[0], c_library_time_text(c.zone, c.at)) << c.zone;
  }
}

TEST(web_engine_intl, every_listed_zone_shows_the_system_time_2024_to_2030) {
  std::vector<std::int64_t> instants;
  for (int year = 2024; year <= 2030; ++year)
    for (const int month : {1, 4, 7, 10})
      instants.push_back(utc(year, month, 15, 12, 0));
  std::istringstream zones(evaluate("Intl.supportedValuesOf('timeZone').join('\\n')"));
  std::size_t checked = 0;
  for (std::string zone; std::getline(zones, zone);) {
    if (!std::filesystem::is_regular_file(std::string(k_zoneinfo) + "/" + zone))
      continue;
    ++checked;
    const auto shown = engine_times(zone, instants);
    ASSERT_EQ(shown.size(), instants.size()) << zone;
    for (std::size_t i = 0; i < instants.size(); ++i)
      EXPECT_EQ(shown[i], c_library_time_text(zone, instants[i])) << zone;
  }
  EXPECT_GT(checked, 400u);
}

// What a page sees of the zone list: the supported zones and how aliases resolve.
constexpr const char *k_zone_list_script =
    "Intl.supportedValuesOf('timeZone').join(' ') + '\\n' +"
    "['Asia/Calcutta', 'Asia/Kolkata', 'America/Godthab', 'Europe/Kiev', 'US/Pacific', 'UTC',"
    " 'Antarctica/Vostok', 'Asia/Urumqi']"
    ".map(z => new Intl.DateTimeFormat('en', {timeZone: z}).resolvedOptions().timeZone).join(' ')";

// The zones the system's database has and ICU 72 lacks; ICU lists and names every other zone as
// it does without the file.
constexpr const char *k_added_zones[] = {"America/Ciudad_Juarez", "America/Coyhaique"};

TEST(web_engine_intl, lists_and_names_zones_as_without_the_file_and_the_zones_icu_lacks) {
  const auto self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = "env -u ICU_TIMEZONE_FILES_DIR '" + self + "' --print-zone-list";
  std::string without = command_output(command);
  ASSERT_NE(without.find("Asia/Calcutta"), std::string::npos) << without;
  // The zones ICU lacks come into the list in its order.
  std::istringstream words(without.substr(0, without.find('\n')));
  std::vector<std::string> expected;
  for (std::string zone; words >> zone;)
    expected.push_back(zone);
  for (const auto *zone : k_added_zones) {
    ASSERT_EQ(std::find(expected.begin(), expected.end(), zone), expected.end()) << zone;
    expected.insert(std::lower_bound(expected.begin(), expected.end(), std::string(zone)), zone);
  }
  std::string list;
  for (const auto &zone : expected)
    list += (list.empty() ? "" : " ") + zone;
  EXPECT_EQ(evaluate(k_zone_list_script) + "\n", list + without.substr(without.find('\n')));
}

TEST(web_engine_intl, the_zones_icu_lacks_show_the_system_time_under_their_own_names) {
  std::vector<std::int64_t> instants;
  for (int year = 2021; year <= 2027; ++year)
    for (const int month : {1, 4, 7, 10})
      instants.push_back(utc(year, month, 15, 12, 0));
  for (const auto *zone : k_added_zones) {
    EXPECT_EQ(evaluate(std::string("new Intl.DateTimeFormat('en', {timeZone: '") + zone +
                       "'}).resolvedOptions().timeZone"),
              zone);
    const auto shown = engine_times(zone, instants);
    ASSERT_EQ(shown.size(), instants.size()) << zone;
    for (std::size_t i = 0; i < instants.size(); ++i)
      EXPECT_EQ(shown[i], c_library_time_text(zone, instants[i])) << zone << " at " << instants[i];
  }
}

} // namespace

int main(int argc, char **argv) {
  if (argc == 2 && std::string(argv[1]) == "--print-zone-list") {
    std::puts(evaluate(k_zone_list_script).c_str());
    return 0;
  }
  setenv("ICU_TIMEZONE_FILES_DIR", HORALO_ZONE_RULES_DIR, 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
