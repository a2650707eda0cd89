// With ICU_TIMEZONE_FILES_DIR pointing at the built zoneinfo64.res, every ICU zone gives the
// offsets that the C library computes from the system's zone file under TZ=<zone>, and ICU's zone
// list and canonical names stay what they were without the file.
//
// The variable is set in main() before any ICU call: ICU reads it once per process.

#include "c_library_time.h"
#include "command_output.h"

#include <gtest/gtest.h>
#include <unicode/basictz.h>
#include <unicode/strenum.h>
#include <unicode/timezone.h>
#include <unicode/tzrule.h>
#include <unicode/tztrans.h>
#include <unicode/ucal.h>
#include <unicode/ures.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char *k_zoneinfo = "/usr/share/zoneinfo";
// 1900-01-01, 1970-01-01 and 2101-01-01 UTC.
constexpr std::int64_t k_1900 = -2208988800;
constexpr std::int64_t k_1970 = 0;
constexpr std::int64_t k_2101 = 4133980800;
constexpr std::size_t k_reported_per_zone = 3;

std::string utf8(const icu::UnicodeString &text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::vector<std::string> icu_zone_ids() {
  std::vector<std::string> ids;
  std::unique_ptr<icu::StringEnumeration> all(icu::TimeZone::createEnumeration());
  UErrorCode status = U_ZERO_ERROR;
  while (const icu::UnicodeString *id = all->snext(status))
    ids.push_back(utf8(*id));
  return ids;
}

std::vector<std::string> canonical_ids(USystemTimeZoneType type) {
  UErrorCode status = U_ZERO_ERROR;
  UEnumeration *ids = ucal_openTimeZoneIDEnumeration(type, nullptr, nullptr, &status);
  std::vector<std::string> out;
  while (const char *id = uenum_next(ids, nullptr, &status))
    out.emplace_back(id);
  uenum_close(ids);
  return out;
}

// What Intl sees of ICU's zone list: every id with its canonical id and region, and the canonical
// lists Intl.supportedValuesOf draws from.
std::string describe_zone_list() {
  std::ostringstream out;
  for (const auto &id : icu_zone_ids()) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString uid = icu::UnicodeString::fromUTF8(id);
    icu::UnicodeString canonical;
    UBool is_system = false;
    icu::TimeZone::getCanonicalID(uid, canonical, is_system, status);
    char region[8] = {};
    icu::TimeZone::getRegion(uid, region, sizeof region, status);
    out << id << ' ' << utf8(canonical) << ' ' << int(is_system) << ' ' << region << ' '
        << u_errorName(status) << '\n';
  }
  for (const auto type : {UCAL_ZONE_TYPE_CANONICAL, UCAL_ZONE_TYPE_CANONICAL_LOCATION}) {
    out << "canonical (" << int(type) << "):";
    for (const auto &id : canonical_ids(type))
      out << ' ' << id;
    out << '\n';
  }
  return out.str();
}

std::string icu_tz_version() {
  UErrorCode status = U_ZERO_ERROR;
  const char *version = ucal_getTZDataVersion(&status);
  return U_SUCCESS(status) ? version : u_errorName(status);
}

std::string system_tz_version() {
  std::ifstream in(std::string(k_zoneinfo) + "/tzdata.zi");
  std::string line;
  std::getline(in, line);
  return line.substr(line.find_last_of(' ') + 1);
}

// The zone whose data ICU uses for each link, from zoneinfo64's "Names" and "Zones".
std::map<std::string, std::string> icu_link_targets() {
  UErrorCode status = U_ZERO_ERROR;
  UResourceBundle *top = ures_openDirect(nullptr, "zoneinfo64", &status);
  UResourceBundle *names = ures_getByKey(top, "Names", nullptr, &status);
  UResourceBundle *zones = ures_getByKey(top, "Zones", nullptr, &status);
  std::map<std::string, std::string> targets;
  const auto name = [&](int32_t index) {
    int32_t length = 0;
    const UChar *text = ures_getStringByIndex(names, index, &length, &status);
    return utf8(icu::UnicodeString(text, length));
  };
  for (int32_t i = 0; U_SUCCESS(status) && i < ures_getSize(zones); ++i) {
    UResourceBundle *zone = ures_getByIndex(zones, i, nullptr, &status);
    if (ures_getType(zone) == URES_INT)
      targets[name(i)] = name(ures_getInt(zone, &status));
    ures_close(zone);
  }
  ures_close(zones);
  ures_close(names);
  ures_close(top);
  return targets;
}

// ICU's view of one zone, through the same calls its calendar makes for Intl.
class icu_zone {
public:
  explicit icu_zone(const std::string &id)
      : m_zone(dynamic_cast<icu::BasicTimeZone *>(
            icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id)))) {}

  long utoff(std::int64_t t) const {
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    m_zone->getOffset(static_cast<UDate>(t) * 1000, false, raw, dst, status);
    return (raw + dst) / 1000;
  }

  std::int64_t from_local(std::int64_t local) const {
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    m_zone->getOffsetFromLocal(static_cast<UDate>(local) * 1000, UCAL_TZ_LOCAL_FORMER,
                               UCAL_TZ_LOCAL_LATTER, raw, dst, status);
    return local - (raw + dst) / 1000;
  }

  std::vector<std::int64_t> transitions(std::int64_t from, std::int64_t to) const {
    std::vector<std::int64_t> out;
    icu::TimeZoneTransition transition;
    UDate base = static_cast<UDate>(from) * 1000;
    while (m_zone->getNextTransition(base, false, transition) &&
           transition.getTime() < static_cast<UDate>(to) * 1000) {
      base = transition.getTime();
      out.push_back(static_cast<std::int64_t>(base / 1000));
    }
    return out;
  }

private:
  std::unique_ptr<icu::BasicTimeZone> m_zone;
};

std::string offset_text(long seconds) {
  char text[32];
  const long magnitude = seconds < 0 ? -seconds : seconds;
  std::snprintf(text, sizeof text, "%c%02ld:%02ld:%02ld", seconds < 0 ? '-' : '+', magnitude / 3600,
                magnitude / 60 % 60, magnitude % 60);
  return text;
}

std::string utc_text(std::int64_t t) {
  const auto time = static_cast<std::time_t>(t);
  std::tm tm{};
  gmtime_r(&time, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return text;
}

// The first day of every month and the middle of every month, 1970-2099.
std::vector<std::int64_t> monthly_grid() {
  std::vector<std::int64_t> out;
  for (int year = 1970; year < 2100; ++year)
    for (int month = 0; month < 12; ++month)
      for (const auto &[day, hour] : {std::pair{1, 0}, std::pair{15, 12}}) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        out.push_back(timegm(&tm));
      }
  return out;
}

struct agreement {
  std::size_t instants = 0;
  std::size_t local_times = 0;
  std::vector<std::string> faults;
};

// Compares ICU's zone `id` with the C library reading `file`, over [from, to): both sides of every
// change either of them makes, the monthly grid, and local time -> instant just outside every
// gap or overlap.
void compare(const std::string &id, const icu_zone &icu, const std::string &file, std::int64_t from,
             std::int64_t to, agreement &result) {
  const c_library_time::scoped_tz tz(":" + std::string(k_zoneinfo) + "/" + file);
  std::vector<std::string> faults;
  const auto fault = [&](std::string text) {
    if (faults.size() < k_reported_per_zone)
      faults.push_back(id + ": " + text);
  };

  std::set<std::int64_t> instants;
  for (const auto t : monthly_grid())
    if (t >= from && t < to)
      instants.insert(t);
  const auto changes = c_library_time::changes(from, to);
  for (const auto &change : changes)
    instants.insert({change.at - 1, change.at});
  for (const auto t : icu.transitions(from, to))
    instants.insert({t - 1, t});
  for (const auto t : instants) {
    const auto expected = c_library_time::utoff(t);
    const auto actual = icu.utoff(t);
    if (actual != expected)
      fault("at " + utc_text(t) + " ICU gives UTC" + offset_text(actual) + ", TZ gives UTC" +
            offset_text(expected));
  }
  result.instants += instants.size();

  for (const auto &change : changes) {
    const auto low = std::min(change.before, change.after);
    const auto high = std::max(change.before, change.after);
    for (const auto &[local, offset] : {std::pair{change.at + low - 1, change.before},
                                        std::pair{change.at + high, change.after}}) {
      const auto expected = local - offset;
      // Another change close by can make this local time ambiguous too; only clear cases count.
      if (expected < from || expected >= to || c_library_time::utoff(expected) != offset)
        continue;
      ++result.local_times;
      const auto actual = icu.from_local(local);
      if (actual != expected)
        fault("local time " + utc_text(local).substr(0, 19) + " is " + utc_text(actual) +
              " in ICU, " + utc_text(expected) + " by TZ");
    }
  }
  result.faults.insert(result.faults.end(), faults.begin(), faults.end());
}

std::string run_without_the_file(const std::string &argument) {
  const auto self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = "env -u ICU_TIMEZONE_FILES_DIR '" + self + "' " + argument;
  return command_output(command);
}

TEST(system_zone_rules, are_the_rules_icu_loads) {
  EXPECT_EQ(icu_tz_version(), system_tz_version())
      << "ICU did not load " << HORALO_ZONE_RULES_DIR "/zoneinfo64.res";
}

// The zones the system's database has and ICU 72 lacks, with their regions.
constexpr std::pair<const char *, const char *> k_added_zones[] = {{"America/Ciudad_Juarez", "MX"},
                                                                   {"America/Coyhaique", "CL"}};

TEST(system_zone_rules, keep_icu_zone_list_and_canonical_names) {
  const auto without = run_without_the_file("--print-zone-list");
  ASSERT_NE(without.find("Asia/Calcutta Asia/Calcutta"), std::string::npos) << without;
  // Each added zone is a line of its own, canonical, a system zone, with its country's region, and
  // one word of each canonical list; everything else is as without the file.
  auto with = describe_zone_list();
  for (const auto &[zone, region] : k_added_zones) {
    const std::string line = std::string(zone) + ' ' + zone + " 1 " + region + " U_ZERO_ERROR\n";
    const auto at = with.find(line);
    ASSERT_NE(at, std::string::npos) << zone << " is not listed as its own zone";
    with.erase(at, line.size());
    for (int list = 0; list < 2; ++list) {
      const auto word = with.find(std::string(" ") + zone + " ");
      const auto found =
          word != std::string::npos ? word : with.find(std::string(" ") + zone + "\n");
      ASSERT_NE(found, std::string::npos) << zone << " is missing from a canonical list";
      with.erase(found, std::string(zone).size() + 1);
    }
  }
  EXPECT_EQ(with, without);
}

// The zones by area, each area a test of its own so that CTest can run them side by side.
constexpr const char *k_areas[] = {"Africa",    "America", "Antarctica", "Asia",    "Atlantic",
                                   "Australia", "Europe",  "Indian",     "Pacific", "other"};

std::string area_of(const std::string &id) {
  const auto area = id.substr(0, id.find('/'));
  const auto known = std::find_if(std::begin(k_areas), std::end(k_areas) - 1,
                                  [&](const char *name) { return area == name; });
  return known == std::end(k_areas) - 1 ? "other" : area;
}

// Split by area, each part could shrink unnoticed; together they must still cover the system's
// database.
TEST(system_zone_rules, the_areas_together_compare_most_zones) {
  std::size_t with_file = 0;
  for (const auto &id : icu_zone_ids())
    if (std::filesystem::is_regular_file(std::string(k_zoneinfo) + "/" + id))
      ++with_file;
  EXPECT_GT(with_file, 400u);
}

class every_zone : public testing::TestWithParam<const char *> {};

TEST_P(every_zone, agrees_with_the_c_library) {
  const auto targets = icu_link_targets();
  agreement result;
  std::size_t zones = 0, without_file = 0;
  for (const auto &id : icu_zone_ids()) {
    if (area_of(id) != GetParam())
      continue;
    if (!std::filesystem::is_regular_file(std::string(k_zoneinfo) + "/" + id)) {
      ++without_file;
      continue;
    }
    ++zones;
    // A link shows its target's data, which is checked with the target; the link's own file
    // may differ before 1970.
    compare(id, icu_zone(id), id, targets.contains(id) ? k_1970 : k_1900, k_2101, result);
  }
  std::printf("%zu zones against the system's files (%zu without one), %zu instants and %zu local "
              "times compared\n",
              zones, without_file, result.instants, result.local_times);
  EXPECT_GT(zones, 0u);
  std::string first_faults;
  for (std::size_t i = 0; i < result.faults.size() && i < 40; ++i)
    first_faults += result.faults[i] + "\n";
  EXPECT_TRUE(result.faults.empty()) << result.faults.size() << " disagreements, first ones:\n"
                                     << first_faults;
}

INSTANTIATE_TEST_SUITE_P(system_zone_rules, every_zone, testing::ValuesIn(k_areas),
                         [](const auto &area) { return std::string(area.param); });

} // namespace

int main(int argc, char **argv) {
  if (argc == 2 && std::string(argv[1]) == "--print-zone-list") {
    std::fputs(describe_zone_list().c_str(), stdout);
    return 0;
  }
  setenv("ICU_TIMEZONE_FILES_DIR", HORALO_ZONE_RULES_DIR, 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
