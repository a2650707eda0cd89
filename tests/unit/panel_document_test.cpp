// What the panel clock reads of the document the window hands it, and how it words a zone's time.
#include "shell/panel_companion.h"
#include "panel_document.h"
#include "panel_text.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using horalo::panel::parse_document;

std::vector<std::string> zones_of(const std::string &text) {
  const auto parsed = parse_document(text);
  if (!parsed)
    return {"<none>"};
  std::vector<std::string> zones;
  for (const auto &pin : parsed->pins)
    zones.push_back(pin.zone + "=" + pin.name);
  return zones;
}

// A fault in the document's outer form refuses it whole, but a bad pin is left out alone: after
// the path "../../etc/passwd" the UTC pin is still kept.
TEST(panel_document, keeps_the_well_formed_pins_in_order_and_leaves_out_the_rest) {
  struct example {
    const char *name;
    std::string text;
    std::vector<std::string> zones;
  };
  const std::string long_name(200, 'x');
  // A week is a list of starting minutes with a status word each. It has to begin at 0 and rise
  // strictly, so two runs at 0 are refused, and it must stay below 7 * 24 * 60 = 10080. A bad week
  // drops its whole pin, not just the week.
  const std::vector<example> examples{
      {"two pins",
       R"({"pins":[{"zone":"Asia/Tokyo","name":"Tokyo"},{"zone":"UTC","name":"UTC"}]})",
       {"Asia/Tokyo=Tokyo", "UTC=UTC"}},
      {"no pins", R"({"pins":[]})", {}},
      {"not JSON", R"({"pins":[)", {"<none>"}},
      {"not an object", R"([1,2])", {"<none>"}},
      {"pins not a list", R"({"pins":"Asia/Tokyo"})", {"<none>"}},
      {"a path for a zone",
       R"({"pins":[{"zone":"../../etc/passwd","name":"x"},{"zone":"UTC","name":"U"}]})",
       {"UTC=U"}},
      {"a zone twice, the first kept",
       R"({"pins":[{"zone":"UTC","name":"One"},{"zone":"UTC","name":"Two"}]})",
       {"UTC=One"}},
      {"a control character in a name",
       "{\"pins\":[{\"zone\":\"UTC\",\"name\":\"a\\u0007b\"}]}",
       {}},
      {"a name too long", R"({"pins":[{"zone":"UTC","name":")" + long_name + R"("}]})", {}},
      {"an empty name", R"({"pins":[{"zone":"UTC","name":""}]})", {}},
      {"a week out of order",
       R"({"pins":[{"zone":"UTC","name":"U","week":[[0,"asleep"],[0,"working"]]}]})",
       {}},
      {"a week not from midnight on Sunday",
       R"({"pins":[{"zone":"UTC","name":"U","week":[[5,"working"]]}]})",
       {}},
      {"a week past its end",
       R"({"pins":[{"zone":"UTC","name":"U","week":[[0,"a"],[10080,"b"]]}]})",
       {}},
      {"a number for a zone", R"({"pins":[{"zone":9,"name":"U"},"UTC"]})", {}},
  };
  for (const auto &one : examples) {
    SCOPED_TRACE(one.name);
    EXPECT_EQ(zones_of(one.text), one.zones);
  }
}

// A run holds from its own minute until the next one starts: 419 is still "asleep" and 420 is
// already "off work". The last run lasts to the end of the week, minute 10079.
TEST(panel_document, status_words_come_from_the_run_the_minute_falls_in) {
  const std::vector<horalo::panel::status_run> week{
      {0, "asleep"}, {420, "off work"}, {540, "working"}};
  const std::vector<std::pair<int, std::string_view>> examples{
      {0, "asleep"},     {419, "asleep"},  {420, "off work"},
      {539, "off work"}, {540, "working"}, {10079, "working"}};
  for (const auto &[minute, word] : examples) {
    SCOPED_TRACE(minute);
    EXPECT_EQ(horalo::panel::status_at(week, minute), word);
  }
  // A pin without a week has no status, so the word is empty.
  EXPECT_EQ(horalo::panel::status_at({}, 100), "");
}

// The 24-hour form pads the hour, the 12-hour form pads only the minutes. Hour 0 is written as 12
// am and hour 12 as 12 pm, the two cases where taking the hour modulo 12 would give 0.
TEST(panel_text, times_and_offsets_in_the_boards_forms) {
  using horalo::panel::hour_form;
  const std::vector<std::tuple<int, int, hour_form, std::string>> times{
      {0, 5, hour_form::h24, "00:05"},    {23, 59, hour_form::h24, "23:59"},
      {0, 5, hour_form::h12, "12:05 am"}, {12, 0, hour_form::h12, "12:00 pm"},
      {9, 5, hour_form::h12, "9:05 am"},  {21, 30, hour_form::h12, "9:30 pm"}};
  for (const auto &[hour, minute, form, text] : times) {
    SCOPED_TRACE(text);
    EXPECT_EQ(horalo::panel::time_text(hour, minute, form), text);
  }
  // No offset gives no text, and minutes appear only when they are not zero. For -30 the sign has
  // to be taken from the whole value, since -30 / 60 is 0 in integer division and would lose the
  // minus; -210 is 3 hours and 30 minutes.
  const std::vector<std::pair<int, std::string>> offsets{
      {0, ""},          {540, "+9h"},    {-300, "-5h"},  {330, "+5:30h"},
      {-210, "-3:30h"}, {345, "+5:45h"}, {-30, "-0:30h"}};
  for (const auto &[minutes, text] : offsets) {
    SCOPED_TRACE(minutes);
    EXPECT_EQ(horalo::panel::offset_text(minutes), text);
  }
}

// Gives each test a new temporary folder of its own, so that files written by one test are not
// found by another.
class private_folder : public ::testing::Test {
protected:
  void SetUp() override {
    // GLib hands over a string the caller must free, so it is copied into m_folder first and then
    // released.
    gchar *made = g_dir_make_tmp("panel-test-XXXXXX", nullptr);
    ASSERT_NE(made, nullptr);
    m_folder = made;
    g_free(made);
  }
  // g_rmdir removes only empty folders, so the files go first, then the autostart folder that the
  // login entry test leaves, and the folder itself last.
  void TearDown() override {
    for (const char *name : {"panel.json", "panel.json.other"})
      g_unlink((m_folder + "/" + name).c_str());
    g_rmdir((m_folder + "/autostart").c_str());
    g_rmdir(m_folder.c_str());
  }
  std::string m_folder;
};

TEST_F(private_folder, the_document_is_replaced_whole_and_only_its_owner_can_read_it) {
  const std::string path = m_folder + "/panel.json";
  // These functions return nothing on success, so nullopt is the good result here and in the test
  // below.
  ASSERT_EQ(shell::write_private_file(m_folder, "panel.json", R"({"pins":[]})"), std::nullopt);
  struct stat first {};
  ASSERT_EQ(stat(path.c_str(), &first), 0);
  EXPECT_EQ(first.st_mode & 0777, 0600u);
  ASSERT_EQ(shell::write_private_file(m_folder, "panel.json",
                                           R"({"pins":[{"zone":"UTC","name":"U"}]})"),
            std::nullopt);
  struct stat second {};
  ASSERT_EQ(stat(path.c_str(), &second), 0);
  // A new file renamed over the old: a reader holding the old one reads it whole.
  EXPECT_NE(first.st_ino, second.st_ino);
  EXPECT_EQ(second.st_mode & 0777, 0600u);
  // Reading back through the panel's own reader shows that the second text, with its one pin, has
  // replaced the empty list.
  const auto read = horalo::panel::read_document(path);
  ASSERT_TRUE(read.value) << read.failure;
  ASSERT_EQ(read.value->pins.size(), 1u);
  EXPECT_EQ(read.value->pins[0].zone, "UTC");
}

// The path has a blank, quotes and a dollar sign, the characters that a desktop file's Exec line
// treats specially.
TEST_F(private_folder, the_login_entry_quotes_the_program_as_desktop_files_do) {
  const std::string config = m_folder;
  g_setenv("XDG_CONFIG_HOME", config.c_str(), TRUE);
  // GLib reads XDG_CONFIG_HOME once, when first asked.
  const std::string entry = shell::panel_entry_path("org.example.app");
  // If the folder was cached earlier, the entry would land outside the temporary folder, so the
  // test stops before writing anything.
  if (!entry.starts_with(config))
    GTEST_SKIP() << "this process read its configuration folder before the test set it";
  ASSERT_EQ(
      shell::write_panel_entry("org.example.app", "Example", "/opt/my \"apps\"/$x/panel"),
      std::nullopt);
  EXPECT_TRUE(shell::panel_entry_exists("org.example.app"));
  std::ifstream in(entry);
  std::stringstream text;
  text << in.rdbuf();
  // Two layers of escaping meet in the file. Quoting the argument turns " into \" and $ into \$,
  // and the rules for string values then double each backslash, giving \\" and \\$.
  EXPECT_NE(text.str().find("\nExec=\"/opt/my \\\\\"apps\\\\\"/\\\\$x/panel\"\n"),
            std::string::npos)
      << text.str();
  // TryExec holds a plain path and not a command line, so the same program stands here without
  // quotes or backslashes.
  EXPECT_NE(text.str().find("\nTryExec=/opt/my \"apps\"/$x/panel\n"), std::string::npos)
      << "the session passes over the entry once the program is gone:\n"
      << text.str();
  EXPECT_EQ(shell::remove_panel_entry("org.example.app"), std::nullopt);
  EXPECT_FALSE(shell::panel_entry_exists("org.example.app"));
  // The wanted state, no entry, already holds, so switching the entry off again must succeed.
  EXPECT_EQ(shell::remove_panel_entry("org.example.app"), std::nullopt)
      << "removing twice is no error";
}

} // namespace
