// The converter from the system's zone files to ICU's zoneinfo64: what it refuses, and that a
// zone it cannot convert keeps ICU's data.

#include "c_library_time.h"
#include "icu_rule.h"
#include "posix_tz.h"
#include "resource.h"
#include "tzif.h"
#include "zoneinfo64.h"

#include <gtest/gtest.h>
#include <unicode/simpletz.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zg = zoneinfo_gen;
namespace fs = std::filesystem;

namespace {

constexpr const char *k_zoneinfo = "/usr/share/zoneinfo";

std::vector<unsigned char> read_bytes(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parts of a small TZif file, written out by `bytes()`.
struct tzif_fixture {
  char version = '2';
  std::vector<std::pair<std::int64_t, unsigned char>> transitions{{0, 1}, {100, 0}};
  std::vector<std::pair<std::int32_t, unsigned char>> types{{3600, 0}, {7200, 1}};
  std::uint32_t leapcnt = 0;
  std::string footer = "\nAAA-1BBB,M3.5.0,M10.5.0/3\n";

  std::vector<unsigned char> bytes() const {
    std::vector<unsigned char> out;
    const auto put = [&](std::uint64_t value, int size) {
      for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
    };
    const auto header = [&](std::uint32_t timecnt, std::uint32_t typecnt, std::uint32_t leaps) {
      out.insert(out.end(), {'T', 'Z', 'i', 'f', static_cast<unsigned char>(version)});
      out.insert(out.end(), 15, 0);
      for (const std::uint32_t count : {0u, 0u, leaps, timecnt, typecnt, 4u})
        put(count, 4);
    };
    // A minimal version-1 block: one type, no transitions.
    header(0, 1, 0);
    out.insert(out.end(), {0, 0, 0, 0, 0, 0, 'A', 'A', 'A', 0});
    header(static_cast<std::uint32_t>(transitions.size()), static_cast<std::uint32_t>(types.size()),
           leapcnt);
    for (const auto &[at, type] : transitions)
      put(static_cast<std::uint64_t>(at), 8);
    for (const auto &[at, type] : transitions)
      out.push_back(type);
    for (const auto &[utoff, isdst] : types) {
      put(static_cast<std::uint32_t>(utoff), 4);
      out.insert(out.end(), {isdst, 0});
    }
    out.insert(out.end(), {'A', 'A', 'A', 0});
    for (std::uint32_t i = 0; i < leapcnt; ++i)
      put(0, 12);
    out.insert(out.end(), footer.begin(), footer.end());
    return out;
  }
};

TEST(tzif_file, every_truncated_copy_of_a_real_file_is_refused) {
  const auto bytes = read_bytes(fs::path(k_zoneinfo) / "Europe/Dublin");
  ASSERT_TRUE(zg::parse_tzif(bytes)) << "the untouched file must parse";
  for (std::size_t size = 0; size < bytes.size(); ++size)
    EXPECT_FALSE(zg::parse_tzif(std::span(bytes).first(size))) << "cut at " << size;
}

TEST(tzif_file, malformed_files_are_refused) {
  const struct {
    const char *reason;
    std::function<void(tzif_fixture &)> spoil;
  } cases[] = {
      {"version 1", [](auto &f) { f.version = '\0'; }},
      {"leap-second", [](auto &f) { f.leapcnt = 1; }},
      {"type that does not exist", [](auto &f) { f.transitions[1].second = 2; }},
      {"ascending order", [](auto &f) { f.transitions[1].first = -5; }},
      {"impossible offset", [](auto &f) { f.types[1].first = 200000; }},
      {"impossible offset or flag", [](auto &f) { f.types[1].second = 2; }},
      {"missing TZ-string footer", [](auto &f) { f.footer.clear(); }},
      {"after the TZ-string footer", [](auto &f) { f.footer += "more\n"; }},
  };
  ASSERT_TRUE(zg::parse_tzif(tzif_fixture{}.bytes())) << "the unspoilt fixture must parse";
  for (const auto &c : cases) {
    tzif_fixture fixture;
    c.spoil(fixture);
    const auto parsed = zg::parse_tzif(fixture.bytes());
    ASSERT_FALSE(parsed) << c.reason;
    EXPECT_NE(parsed.failure().message.find(c.reason), std::string::npos)
        << parsed.failure().message;
  }
  EXPECT_FALSE(zg::parse_tzif(std::vector<unsigned char>(44, 'x'))) << "no magic";
}

// A zone file in a folder others can write to may be anything: what is not a regular file is
// refused at once, never waited on.
TEST(tzif_file, what_is_not_a_regular_file_is_refused_unread) {
  const auto dir = fs::temp_directory_path() / ("tzif_test_" + std::to_string(getpid()));
  fs::create_directories(dir / "a folder");
  ASSERT_EQ(mkfifo((dir / "a FIFO").c_str(), 0600), 0);
  fs::create_symlink(dir / "a FIFO", dir / "a link to a FIFO");
  fs::copy_file(fs::path(k_zoneinfo) / "Europe/Dublin", dir / "a zone file");
  for (const char *name : {"a folder", "a FIFO", "a link to a FIFO", "nothing there"}) {
    const auto read = zg::read_tzif(dir / name);
    EXPECT_FALSE(read) << name;
  }
  EXPECT_TRUE(zg::read_tzif(dir / "a zone file")) << "a regular zone file is still read";
  fs::remove_all(dir);
}

TEST(posix_tz, footers_parse_into_offsets_and_rules) {
  const struct {
    const char *text;
    zg::posix_tz expected;
  } cases[] = {
      {"<+05>-5", {18000, std::nullopt}},
      {"EST5EDT,M3.2.0,M11.1.0",
       {-18000, zg::posix_dst{-14400, {3, 2, 0, 7200}, {11, 1, 0, 7200}}}},
      {"IST-1GMT0,M10.5.0,M3.5.0/1", {3600, zg::posix_dst{0, {10, 5, 0, 7200}, {3, 5, 0, 3600}}}},
      {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0",
       {-7200, zg::posix_dst{-3600, {3, 5, 0, -3600}, {10, 5, 0, 0}}}},
      {"EET-2EEST,M3.4.4/50,M10.4.4/50",
       {7200, zg::posix_dst{10800, {3, 4, 4, 180000}, {10, 4, 4, 180000}}}},
      {"<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45",
       {45900, zg::posix_dst{49500, {9, 5, 0, 9900}, {4, 1, 0, 13500}}}},
      {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",
       {37800, zg::posix_dst{39600, {10, 1, 0, 7200}, {4, 1, 0, 7200}}}},
  };
  for (const auto &c : cases) {
    const auto parsed = zg::parse_posix_tz(c.text);
    ASSERT_TRUE(parsed) << c.text << ": " << parsed.failure().message;
    EXPECT_EQ(parsed.value(), c.expected) << c.text;
  }
}

TEST(posix_tz, strange_footers_are_refused) {
  for (const char *text : {"", "EST", "ES5", "EST5EDT", "EST5EDT,M3.2.0", "EST5EDT,J60,J300",
                           "EST5EDT,60,300", "EST5EDT,M13.1.0,M11.1.0", "EST5EDT,M3.0.0,M11.1.0",
                           "EST5EDT,M3.2.7,M11.1.0", "EST5EDT,M3.2.0/200,M11.1.0", "EST25", "<+05",
                           "EST5EDT,M3.2.0,M11.1.0 trailing", "EST5:60"})
    EXPECT_FALSE(zg::parse_posix_tz(text)) << '"' << text << '"';
}

TEST(icu_rule, rules_follow_the_c_library_reading_the_same_footer) {
  const struct {
    const char *footer;
    bool expressible;
  } cases[] = {
      {"EST5EDT,M3.2.0,M11.1.0", true},
      {"CET-1CEST,M3.5.0,M10.5.0/3", true},
      {"IST-1GMT0,M10.5.0,M3.5.0/1", true},           // negative saving (Dublin)
      {"EET-2EEST,M4.5.5/0,M10.5.4/24", true},        // ends 24:00 on the last Thursday (Cairo)
      {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", true},      // starts at -1:00 (Nuuk)
      {"IST-2IDT,M3.4.4/26,M10.5.0", true},           // 26:00 (Jerusalem)
      {"EET-2EEST,M3.4.4/50,M10.4.4/50", true},       // 50:00 (Gaza)
      {"<-04>4<-03>,M9.1.6/24,M4.1.6/24", true},      // southern hemisphere, 24:00 (Santiago)
      {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", true}, // half-hour saving (Lord Howe)
      {"<+00>0<+02>-2,M3.5.0/1,M10.5.0/3", true},     // two hours of saving (Troll)
      {"<-10>10<-09>,M3.1.0/-1,M11.1.0", true},       // first week, before midnight, in UTC
      {"AAA3BBB,M2.5.0/-2,M10.1.0", true},            // last week of February, in UTC
      {"AAA-12BBB,M2.5.0/-2,M10.1.0", false},         // leaves February in wall and UTC time
      {"AAA-3BBB,M3.5.0/49,M10.5.0/-25", false},      // leaves March either way
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.footer);
    const auto tz = zg::parse_posix_tz(c.footer);
    ASSERT_TRUE(tz);
    const auto rule = zg::to_icu_rule(tz.value());
    ASSERT_EQ(bool(rule), c.expressible) << (rule ? "" : rule.failure().message);
    if (!rule)
      continue;
    const auto &r = rule.value().rule;
    UErrorCode status = U_ZERO_ERROR;
    const icu::SimpleTimeZone icu(
        rule.value().raw * 1000, "test", static_cast<int8_t>(r[0]), static_cast<int8_t>(r[1]),
        static_cast<int8_t>(r[2]), r[3] * 1000, static_cast<icu::SimpleTimeZone::TimeMode>(r[4]),
        static_cast<int8_t>(r[5]), static_cast<int8_t>(r[6]), static_cast<int8_t>(r[7]),
        r[8] * 1000, static_cast<icu::SimpleTimeZone::TimeMode>(r[9]), r[10] * 1000, status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);

    const c_library_time::scoped_tz tz_string(c.footer);
    const auto icu_utoff = [&](std::int64_t t) {
      int32_t raw = 0, dst = 0;
      UErrorCode error = U_ZERO_ERROR;
      icu.getOffset(static_cast<UDate>(t) * 1000, false, raw, dst, error);
      return static_cast<long>((raw + dst) / 1000);
    };
    // 2000-2100: both sides of every change.
    const auto changes = c_library_time::changes(946684800, 4102444800);
    EXPECT_EQ(changes.size(), 200u);
    for (const auto &change : changes) {
      ASSERT_EQ(icu_utoff(change.at - 1), change.before) << "before the change at " << change.at;
      ASSERT_EQ(icu_utoff(change.at), change.after) << "at the change at " << change.at;
    }
  }
}

} // namespace

namespace {

// A zoneinfo folder in the temporary directory, removed afterwards.
class scratch_zoneinfo {
public:
  scratch_zoneinfo()
      : m_dir(fs::temp_directory_path() / ("zoneinfo_gen_test_" + std::to_string(getpid()))) {
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  ~scratch_zoneinfo() { fs::remove_all(m_dir); }

  const fs::path &dir() const { return m_dir; }

  void copy_system(const std::string &from, const std::string &to) const {
    put(to, read_bytes(fs::path(k_zoneinfo) / from));
  }
  void put(const std::string &zone, const std::vector<unsigned char> &bytes) const {
    fs::create_directories((m_dir / zone).parent_path());
    std::ofstream(m_dir / zone, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  void put_text(const std::string &name, const std::string &text) const {
    put(name, {text.begin(), text.end()});
  }

private:
  fs::path m_dir;
};

const zg::resource &zone_entry(const zg::resource &bundle, const std::string &name) {
  const auto &names = bundle.find("Names")->children;
  const auto found = std::find_if(names.begin(), names.end(), [&](const auto &entry) {
    return entry.second.text == std::u16string(name.begin(), name.end());
  });
  return bundle.find("Zones")->children.at(static_cast<std::size_t>(found - names.begin())).second;
}

std::size_t zone_index(const zg::resource &bundle, const std::string &name) {
  const auto &names = bundle.find("Names")->children;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i].second.text == std::u16string(name.begin(), name.end()))
      return i;
  return names.size();
}

bool same(const zg::resource &a, const zg::resource &b) {
  if (a.type != b.type || a.text != b.text || a.integer != b.integer || a.ints != b.ints ||
      a.bytes != b.bytes || a.children.size() != b.children.size())
    return false;
  for (std::size_t i = 0; i < a.children.size(); ++i)
    if (a.children[i].first != b.children[i].first ||
        !same(a.children[i].second, b.children[i].second))
      return false;
  return true;
}

TEST(zoneinfo64, zones_without_a_usable_file_keep_icu_data) {
  const auto icu = zg::read_icu_bundle("zoneinfo64");
  ASSERT_TRUE(icu) << icu.failure().message;

  scratch_zoneinfo zoneinfo;
  zoneinfo.copy_system("Europe/Berlin", "Europe/Berlin");
  auto truncated = read_bytes(fs::path(k_zoneinfo) / "Europe/Paris");
  truncated.resize(truncated.size() / 2);
  zoneinfo.put("Europe/Paris", truncated);
  tzif_fixture no_rule;
  no_rule.footer = "\nJST-9JDT\n";
  zoneinfo.put("Asia/Tokyo", no_rule.bytes());
  fs::create_directories(zoneinfo.dir() / "America/New_York");
  // Asia/Calcutta is a link to Asia/Kolkata in ICU; here it follows other rules.
  zoneinfo.copy_system("Asia/Kolkata", "Asia/Kolkata");
  zoneinfo.copy_system("Asia/Karachi", "Asia/Calcutta");

  zg::conversion_report report;
  const auto rebuilt = zg::rebuild_zoneinfo64(icu.value(), zoneinfo.dir(), "2099z", report);
  ASSERT_TRUE(rebuilt) << rebuilt.failure().message;
  const auto &out = rebuilt.value();

  for (const char *key : {"Names", "Regions"})
    EXPECT_TRUE(same(*out.find(key), *icu.value().find(key))) << key << " changed";
  EXPECT_EQ(out.find("Zones")->children.size(), icu.value().find("Zones")->children.size());
  EXPECT_EQ(out.find("TZVersion")->text, u"2099z");

  for (const char *kept : {"Europe/Paris", "Asia/Tokyo", "America/New_York", "Europe/London"}) {
    SCOPED_TRACE(kept);
    EXPECT_TRUE(same(zone_entry(out, kept), zone_entry(icu.value(), kept)));
    // A kept zone's rule stays in the table.
    if (const auto *rule = zone_entry(out, kept).find("finalRule")) {
      EXPECT_TRUE(out.find("Rules")->find(std::string(rule->text.begin(), rule->text.end())));
    }
  }
  ASSERT_EQ(report.failed.size(), 2u);
  EXPECT_TRUE(report.failed[0].starts_with("Asia/Tokyo: ")) << report.failed[0];
  EXPECT_TRUE(report.failed[1].starts_with("Europe/Paris: ")) << report.failed[1];

  const auto &berlin = zone_entry(out, "Europe/Berlin");
  EXPECT_FALSE(same(berlin, zone_entry(icu.value(), "Europe/Berlin")));
  EXPECT_TRUE(same(*berlin.find("links"), *zone_entry(icu.value(), "Europe/Berlin").find("links")));
  const auto *rule = berlin.find("finalRule");
  ASSERT_TRUE(rule);
  EXPECT_TRUE(out.find("Rules")->find(std::string(rule->text.begin(), rule->text.end())));

  EXPECT_EQ(zone_entry(out, "Asia/Calcutta").type, zg::resource::kind::table);
  const auto &kolkata_links = zone_entry(out, "Asia/Kolkata").find("links")->ints;
  EXPECT_EQ(std::count(kolkata_links.begin(), kolkata_links.end(),
                       static_cast<std::int32_t>(zone_index(out, "Asia/Calcutta"))),
            0);
  EXPECT_EQ(report.unlinked, std::vector<std::string>{"Asia/Calcutta"});
}

TEST(zoneinfo64, every_zone_file_of_the_system_converts) {
  const auto icu = zg::read_icu_bundle("zoneinfo64");
  ASSERT_TRUE(icu) << icu.failure().message;
  zg::conversion_report report;
  ASSERT_TRUE(zg::rebuild_zoneinfo64(icu.value(), k_zoneinfo, "2099z", report));
  EXPECT_GT(report.converted, 300);
  EXPECT_TRUE(report.failed.empty()) << report.failed.front();
}

TEST(zoneinfo64, the_version_comes_from_tzdata_zi) {
  const struct {
    const char *first_line;
    const char *expected; // nullptr: refused
  } cases[] = {
      {"# version 2025b", "2025b"},     {"# version 2031za", "2031za"},
      {"# version", nullptr},           {"# version 2025", nullptr},
      {"# version 2025B", nullptr},     {"# version \"2025b\"", nullptr},
      {"# tzdb data for ...", nullptr},
  };
  for (const auto &c : cases) {
    scratch_zoneinfo zoneinfo;
    zoneinfo.put_text("tzdata.zi", std::string(c.first_line) + "\nR ...\n");
    const auto version = zg::read_tz_version(zoneinfo.dir());
    if (c.expected)
      EXPECT_EQ(version ? version.value() : version.failure().message, c.expected);
    else
      EXPECT_FALSE(version) << c.first_line;
  }
  EXPECT_FALSE(zg::read_tz_version(scratch_zoneinfo().dir())) << "no tzdata.zi";
}

} // namespace
