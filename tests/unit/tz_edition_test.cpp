// The one reader of the tz database's edition, shared by the converter, the place generator and
// the program's start-up.

#include <tz_edition.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string shown(const std::optional<tz_edition::edition> &e) { return e ? e->text() : "(none)"; }

TEST(tz_edition, reads_an_edition_and_refuses_anything_else) {
  const struct {
    const char *text;
    const char *expected; // "(none)": refused
  } cases[] = {
      {"2025b", "2025b"},  {"2031za", "2031za"},    {"1996l", "1996l"},   {"2025", "(none)"},
      {"2025B", "(none)"}, {"v2025b", "(none)"},    {"2025b ", "(none)"}, {"20a5b", "(none)"},
      {"", "(none)"},      {"\"2025b\"", "(none)"}, {"2025-b", "(none)"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(shown(tz_edition::parse(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(tz_edition, orders_by_year_then_by_letters_with_za_after_z) {
  const struct {
    const char *older;
    const char *newer;
  } cases[] = {
      {"2022e", "2025b"},  {"2022e", "2022f"},   {"2021z", "2022a"},
      {"2022z", "2022za"}, {"2022za", "2022zb"}, {"1999z", "2000a"},
  };
  for (const auto &c : cases) {
    const auto older = tz_edition::parse(c.older), newer = tz_edition::parse(c.newer);
    EXPECT_LT(older, newer) << c.older << " before " << c.newer;
    EXPECT_GT(newer, older) << c.newer << " after " << c.older;
  }
  EXPECT_EQ(tz_edition::parse("2025b"), tz_edition::parse("2025b"));
}

TEST(tz_edition, reads_the_version_line_of_tzdata_zi) {
  const struct {
    const char *line;
    const char *expected;
  } cases[] = {
      {"# version 2025b", "2025b"},      {"# version 2031za", "2031za"},
      {"# version 2025b\r", "2025b"},    {"# version", "(none)"},
      {"# version 2025", "(none)"},      {"# version 2025B", "(none)"},
      {"#version 2025b", "(none)"},      {"# version \"2025b\"", "(none)"},
      {"# tzdb data for ...", "(none)"}, {"", "(none)"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(shown(tz_edition::from_version_line(c.line)), c.expected) << '"' << c.line << '"';
}

class scratch_folder {
public:
  scratch_folder() { fs::create_directories(m_dir); }
  ~scratch_folder() { fs::remove_all(m_dir); }
  void put(const std::string &name, const std::string &text) const {
    std::ofstream(m_dir / name, std::ios::binary) << text;
  }
  const fs::path &dir() const { return m_dir; }

private:
  fs::path m_dir = fs::temp_directory_path() / ("tz_edition_test_" + std::to_string(getpid()));
};

TEST(tz_edition, reads_a_zoneinfo_folder_from_tzdata_zi_or_its_version_file) {
  const struct {
    const char *name;
    std::optional<std::string> tzdata_zi;
    std::optional<std::string> version_file;
    const char *expected;
  } cases[] = {
      {"tzdata.zi", "# version 2025b\nR d 1916 o - May 14 23 1 S\n", std::nullopt, "2025b"},
      {"+VERSION", std::nullopt, "2026a\n", "2026a"},
      {"+VERSION without a line end", std::nullopt, "2026a", "2026a"},
      {"both: tzdata.zi wins", "# version 2025b\n", "2026a\n", "2025b"},
      {"tzdata.zi naming none", "# tzdb data\n", "2026a\n", "2026a"},
      {"garbled tzdata.zi only",
       "\x7f"
       "ELF\x02\x01\x01",
       std::nullopt, "(none)"},
      {"garbled +VERSION", std::nullopt, "unknown\n", "(none)"},
      {"empty files", "", "", "(none)"},
      {"a long line without end", std::string(1 << 20, '2'), std::nullopt, "(none)"},
      {"nothing", std::nullopt, std::nullopt, "(none)"},
  };
  for (const auto &c : cases) {
    scratch_folder folder;
    if (c.tzdata_zi)
      folder.put("tzdata.zi", *c.tzdata_zi);
    if (c.version_file)
      folder.put("+VERSION", *c.version_file);
    EXPECT_EQ(shown(tz_edition::read_folder(folder.dir())), c.expected) << c.name;
  }
  EXPECT_EQ(shown(tz_edition::read_folder("/nonexistent/zoneinfo")), "(none)") << "no folder";
}

// TZDIR may point into a folder others can write to: a FIFO in tzdata.zi's place would block a
// plain open until someone writes to it, and start-up with it.
TEST(tz_edition, leaves_a_tzdata_zi_that_is_no_regular_file_alone) {
  const struct {
    const char *name;
    void (*make)(const fs::path &);
  } cases[] = {
      {"a FIFO", [](const fs::path &p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path &p) { fs::create_directory(p); }},
      {"a link to a FIFO",
       [](const fs::path &p) {
         ASSERT_EQ(mkfifo((p.string() + ".fifo").c_str(), 0600), 0);
         fs::create_symlink(p.string() + ".fifo", p);
       }},
  };
  for (const auto &c : cases) {
    scratch_folder folder;
    c.make(folder.dir() / "tzdata.zi");
    folder.put("+VERSION", "2026a\n");
    EXPECT_EQ(shown(tz_edition::read_folder(folder.dir())), "2026a") << c.name;
  }
}

TEST(tz_edition, reads_the_system_zoneinfo_folder) {
  std::ifstream tzdata("/usr/share/zoneinfo/tzdata.zi");
  std::string first_line;
  if (!std::getline(tzdata, first_line))
    GTEST_SKIP() << "the system has no /usr/share/zoneinfo/tzdata.zi";
  EXPECT_EQ(shown(tz_edition::read_folder("/usr/share/zoneinfo")),
            first_line.substr(first_line.find_last_of(' ') + 1));
}

} // namespace
