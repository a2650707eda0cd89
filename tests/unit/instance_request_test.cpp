// What a later start says to the running instance, and the bus name that stands for a data folder.

#include "shell/instance_request.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(instance_request, reads_the_lines_a_later_start_writes_and_refuses_the_rest) {
  struct line_case {
    std::string_view name;
    std::string line;
    std::optional<std::string> startup_id;
  };
  const std::string longest_id(256, 'x');
  const std::vector<line_case> cases{
      {"no startup id", "present\n", ""},
      {"launcher's startup id", "present horalo-1234-host_TIME567\n", "horalo-1234-host_TIME567"},
      {"longest startup id", "present " + longest_id + "\n", longest_id},
      {"startup id too long", "present " + longest_id + "x\n", std::nullopt},
      {"no newline", "present", std::nullopt},
      {"empty", "", std::nullopt},
      {"other verb", "quit\n", std::nullopt},
      {"verb glued to more", "presently\n", std::nullopt},
      {"two lines", "present\npresent\n", std::nullopt},
      {"blank without id", "present \n", std::nullopt},
      {"two blanks", "present  id\n", std::nullopt},
      {"control character", std::string("present a\x01z\n"), std::nullopt},
      {"NUL", std::string("present a\0z\n", 11), std::nullopt},
      {"not ASCII", "present caf\xc3\xa9\n", std::nullopt},
      {"beyond the largest line", std::string(400, 'p') + "\n", std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shell::read_present_request(c.line), c.startup_id);
  }
}

TEST(instance_request, writes_only_usable_startup_ids_and_reads_back_what_it_writes) {
  const std::vector<std::pair<std::string_view, std::string_view>> cases{
      {"", "present\n"},           {"id_TIME42", "present id_TIME42\n"},
      {"with blank", "present\n"}, {"new\nline", "present\n"},
      {"\xc3\xa9", "present\n"},
  };
  for (const auto &[id, line] : cases) {
    SCOPED_TRACE(id);
    const std::string written = shell::present_request(id);
    EXPECT_EQ(written, line);
    ASSERT_TRUE(shell::read_present_request(written));
    EXPECT_LE(written.size(), shell::k_max_present_request);
  }
  EXPECT_LE(shell::present_request(std::string(256, 'x')).size(), shell::k_max_present_request);
}

TEST(instance_bus_name, is_the_identifier_for_the_usual_folder_and_differs_per_other_folder) {
  const std::string usual = shell::instance_bus_name("org.horalo.horalo", "/home/a/x", true);
  const std::string first = shell::instance_bus_name("org.horalo.horalo", "/tmp/one", false);
  const std::string second = shell::instance_bus_name("org.horalo.horalo", "/tmp/two", false);
  EXPECT_EQ(usual, "org.horalo.horalo");
  EXPECT_NE(first, second);
  EXPECT_EQ(first, shell::instance_bus_name("org.horalo.horalo", "/tmp/one", false));
  for (const auto &name : {usual, first, second, shell::instance_bus_name("a.b", "", false)}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(g_application_id_is_valid(name.c_str()));
  }
}

TEST(instance_bus_name, the_usual_folder_is_the_xdg_default_under_home) {
  // The instance and the launcher search both decide by it, so they agree on the bus name.
  const struct {
    const char *home;
    const char *folder;
  } cases[] = {
      {"/home/a", "/home/a/.local/share/org.horalo.horalo"},
      {"/home/a/", "/home/a/.local/share/org.horalo.horalo"},
      {"/", "/.local/share/org.horalo.horalo"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.home);
    EXPECT_EQ(shell::usual_data_folder(c.home, "org.horalo.horalo"), c.folder);
  }
}

} // namespace

namespace {

TEST(instance_request, a_launcher_request_reads_back_as_written) {
  const std::vector<shell::launcher_request> requests{
      {"Asia/Tokyo", 1765951200000.0, ""},
      {"America/Argentina/Buenos_Aires", std::nullopt, ""},
      {"Etc/GMT+5", -1.0, ""},
      {"", std::nullopt, "9am tokyo"},
      {"", std::nullopt, "S\xc3\xa3o Paulo \"quoted\" </script>"},
      {"", std::nullopt, ""},
  };
  for (const auto &request : requests) {
    SCOPED_TRACE(request.place + "|" + request.search);
    const auto line = shell::launcher_request_line(request);
    ASSERT_TRUE(line);
    EXPECT_LE(line->size(), shell::k_max_launcher_request);
    EXPECT_EQ(line->find('\n'), line->size() - 1) << "one line";
    EXPECT_EQ(shell::read_launcher_request(*line), request);
    EXPECT_FALSE(shell::read_present_request(*line)) << "never taken for a later start's line";
  }
}

TEST(instance_request, a_launcher_request_from_outside_is_refused_unless_it_is_plain) {
  struct request_case {
    std::string_view name;
    std::string line;
  };
  const std::vector<request_case> cases{
      {"a present line", "present\n"},
      {"no newline", R"(show {"place":"Asia/Tokyo","at":null,"search":null})"},
      {"not JSON", "show Asia/Tokyo\n"},
      {"not an object", "show [\"Asia/Tokyo\"]\n"},
      {"a field missing", "show {\"place\":\"Asia/Tokyo\",\"at\":null}\n"},
      {"a field more", "show {\"place\":null,\"at\":null,\"search\":null,\"x\":1}\n"},
      {"a place of another type", "show {\"place\":5,\"at\":null,\"search\":null}\n"},
      {"a place that is no identifier",
       "show {\"place\":\"../../etc\",\"at\":null,\"search\":null}\n"},
      {"a place too long",
       "show {\"place\":\"" + std::string(65, 'A') + "\",\"at\":null,\"search\":null}\n"},
      {"an instant of another type",
       "show {\"place\":\"Asia/Tokyo\",\"at\":\"1\",\"search\":null}\n"},
      {"an instant beyond Date", "show {\"place\":\"Asia/Tokyo\",\"at\":1e300,\"search\":null}\n"},
      {"an instant without a place", "show {\"place\":null,\"at\":0,\"search\":null}\n"},
      {"a search with a newline", "show {\"place\":null,\"at\":null,\"search\":\"a\\nb\"}\n"},
      {"a search with a line separator",
       "show {\"place\":null,\"at\":null,\"search\":\"a\\u2028b\"}\n"},
      {"a search too long",
       "show {\"place\":null,\"at\":null,\"search\":\"" + std::string(161, 'x') + "\"}\n"},
      {"a search not UTF-8", "show {\"place\":null,\"at\":null,\"search\":\"\xff\"}\n"},
      {"beyond the longest line",
       "show {\"place\":null,\"at\":null,\"search\":\"" + std::string(2000, ' ') + "\"}\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(shell::read_launcher_request(c.line));
  }
  EXPECT_FALSE(shell::launcher_request_line({"", std::nullopt, std::string(161, 'x')}));
  EXPECT_FALSE(shell::launcher_request_line({"Asia/Tokyo", std::nan(""), ""}));
}

} // namespace
