// The page's zone details (zone_time.js with the generated zone_abbreviations.js) in the web
// engine's JavaScript engine on the built zone rules, as the native window shows them: the
// abbreviation in force at the instant and a long name only where it agrees with the offset. The C
// library's local time under TZ is the oracle.
//
// ICU_TIMEZONE_FILES_DIR is set in main() before the engine starts: ICU reads it once per process.

#include "c_library_time.h"

#include <gtest/gtest.h>
#include <jsc/jsc.h>

#include <cctype>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string read_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Both modules have no imports; their exports become plain declarations.
std::string as_classic(std::string source, const std::string &default_name) {
  for (std::size_t at = source.find("export default "); at != std::string::npos;
       at = source.find("export default ", at))
    source.replace(at, 15, "const " + default_name + " = ");
  for (std::size_t at = source.find("export "); at != std::string::npos;
       at = source.find("export ", at))
    source.erase(at, 7);
  return source;
}

class zone_details : public testing::Test {
protected:
  static void SetUpTestSuite() {
    s_context = jsc_context_new();
    const std::string zone_time = read_text(HORALO_PAGE_DIR "/zone_time.js");
    const std::string forms = read_text(HORALO_GENERATED_PAGE_DIR "/zone_abbreviations.js");
    if (zone_time.empty() || forms.empty()) {
      s_failure = "zone_time.js or the generated zone_abbreviations.js is missing";
      return;
    }
    const auto script =
        as_classic(zone_time, "unused") + "\n" + as_classic(forms, "forms") +
        "\nuseAbbreviations(forms);\n"
        "function detailsLine(tz, at) { const d = zoneDetailsAt(tz, at);"
        " return d ? [d.abbreviation, d.utcOffset, d.longName].join('|') : 'null'; }";
    g_object_unref(jsc_context_evaluate(s_context, script.c_str(), -1));
    if (JSCException *exception = jsc_context_get_exception(s_context))
      s_failure = jsc_exception_get_message(exception);
  }
  // A failure while the suite is set up would otherwise read as a skip.
  void SetUp() override { ASSERT_TRUE(s_failure.empty()) << s_failure; }
  static void TearDownTestSuite() { g_object_unref(s_context); }

  // "abbreviation|UTC offset|long name" as the page has it.
  static std::string details(const std::string &zone, std::int64_t at) {
    const auto call = "detailsLine('" + zone + "', " + std::to_string(at) + "000)";
    JSCValue *value = jsc_context_evaluate(s_context, call.c_str(), -1);
    char *text = jsc_value_to_string(value);
    std::string out = text;
    g_free(text);
    g_object_unref(value);
    return out;
  }

  static JSCContext *s_context;
  static std::string s_failure;
};

JSCContext *zone_details::s_context = nullptr;
std::string zone_details::s_failure;

std::int64_t utc(int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  return timegm(&tm);
}

// What the tz database calls the zone's clock there: its abbreviation where letters only (the
// page shows no numeric forms like "-03"), and the offset as the page writes it.
std::string oracle(const std::string &zone, std::int64_t at) {
  const c_library_time::scoped_tz tz(":/usr/share/zoneinfo/" + zone);
  const auto time = static_cast<std::time_t>(at);
  std::tm tm{};
  localtime_r(&time, &tm);
  std::string abbreviation = tm.tm_zone ? tm.tm_zone : "";
  for (const char c : abbreviation)
    if (!std::isalpha(static_cast<unsigned char>(c)))
      abbreviation.clear();
  const long minutes = tm.tm_gmtoff / 60;
  const long size = minutes < 0 ? -minutes : minutes;
  std::string offset = std::string("UTC") + (minutes < 0 ? "-" : "+") + std::to_string(size / 60);
  if (size % 60)
    offset += (size % 60 < 10 ? ":0" : ":") + std::to_string(size % 60);
  return abbreviation + "|" + offset;
}

TEST_F(zone_details, the_abbreviation_is_the_one_in_force_at_the_instant) {
  const struct {
    const char *zone;
    std::int64_t at;
  } cases[] = {
      {"America/Vancouver", utc(2026, 7, 15)},   {"America/Vancouver", utc(2016, 1, 15)},
      {"America/Vancouver", utc(2027, 1, 15)},   {"America/Edmonton", utc(2026, 7, 15)},
      {"America/Edmonton", utc(2027, 1, 15)},    {"America/Winnipeg", utc(2026, 7, 15)},
      {"America/New_York", utc(2027, 7, 15)},    {"America/Chihuahua", utc(2026, 7, 15)},
      {"America/Sao_Paulo", utc(2016, 1, 15)},   {"America/Havana", utc(2010, 7, 15)},
      {"America/Halifax", utc(2026, 1, 15)},     {"America/St_Johns", utc(2027, 7, 15)},
      {"Europe/Moscow", utc(2010, 7, 15)},       {"Europe/Moscow", utc(2010, 1, 15)},
      {"Europe/Moscow", utc(2016, 7, 15)},       {"Europe/London", utc(2026, 7, 15)},
      {"Europe/Dublin", utc(2027, 1, 15)},       {"Europe/Dublin", utc(2027, 7, 15)},
      {"Europe/Paris", utc(2027, 7, 15)},        {"Europe/Istanbul", utc(2010, 7, 15)},
      {"Europe/Istanbul", utc(2026, 7, 15)},     {"Europe/Kyiv", utc(2016, 7, 15)},
      {"Asia/Kolkata", utc(2016, 1, 15)},        {"Asia/Tokyo", utc(2010, 7, 15)},
      {"Asia/Jerusalem", utc(2026, 7, 15)},      {"Asia/Pyongyang", utc(2016, 7, 15)},
      {"Asia/Pyongyang", utc(2026, 7, 15)},      {"Asia/Almaty", utc(2026, 7, 15)},
      {"Asia/Karachi", utc(2010, 1, 15)},        {"Australia/Sydney", utc(2026, 1, 15)},
      {"Australia/Sydney", utc(2027, 7, 15)},    {"Australia/Perth", utc(2010, 1, 15)},
      {"Australia/Lord_Howe", utc(2027, 1, 15)}, {"Pacific/Auckland", utc(2016, 1, 15)},
      {"Pacific/Honolulu", utc(2027, 7, 15)},    {"Pacific/Apia", utc(2010, 7, 15)},
  };
  for (const auto &c : cases) {
    const auto shown = details(c.zone, c.at);
    EXPECT_EQ(shown.substr(0, shown.rfind('|')), oracle(c.zone, c.at))
        << c.zone << " at " << c.at << ": " << shown;
  }
}

TEST_F(zone_details, a_long_name_is_shown_only_where_it_agrees_with_the_offset) {
  // [zone, instant, the long name, "" where the engine's naming belongs to another offset]
  const struct {
    const char *zone;
    std::int64_t at;
    const char *long_name;
  } cases[] = {
      {"America/Vancouver", utc(2026, 7, 15), "Pacific Daylight Time"},
      {"America/Vancouver", utc(2027, 1, 15), ""},
      {"America/Vancouver", utc(2027, 7, 15), ""},
      {"America/Edmonton", utc(2026, 7, 15), "Mountain Daylight Time"},
      {"America/Edmonton", utc(2027, 1, 15), ""},
      {"America/Chihuahua", utc(2026, 1, 15), ""},
      {"America/Los_Angeles", utc(2027, 1, 15), "Pacific Standard Time"},
      {"America/Denver", utc(2027, 1, 15), "Mountain Standard Time"},
      {"Europe/Moscow", utc(2010, 7, 15), "Moscow Summer Time"},
      {"Europe/Paris", utc(2027, 7, 15), "Central European Summer Time"},
      {"Asia/Kolkata", utc(2026, 1, 15), "India Standard Time"},
      {"Australia/Sydney", utc(2026, 1, 15), "Australian Eastern Daylight Time"},
  };
  for (const auto &c : cases) {
    const auto shown = details(c.zone, c.at);
    EXPECT_EQ(shown.substr(shown.rfind('|') + 1), c.long_name) << c.zone << " at " << c.at;
  }
}

} // namespace

int main(int argc, char **argv) {
  setenv("ICU_TIMEZONE_FILES_DIR", HORALO_ZONE_RULES_DIR, 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
