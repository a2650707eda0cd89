// What use_system_zone_rules() does at the start of the program: this test executable stands where
// the program stands (beside icu/ in the build tree, or in <prefix>/bin once installed), calls it
// the way main() does, and starts a child as WebKit starts its web process.

#include "command_output.h"
#include "rules_file.h"
#include "zone_rules.h"

#include <gtest/gtest.h>
#include <unicode/ucal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The link's target is the absolute path of the running executable, so a copy started from another
// folder gets its own path here. The tests use it to find icu/ beside the program, to copy the
// program and to start it again.
fs::path self() { return fs::read_symlink("/proc/self/exe"); }

// "key=value" lines of a child's report.
std::map<std::string, std::string> report(const std::string &output) {
  // Each line is cut at its first '=', so a value may hold further ones: "web process rules=2099a"
  // gives the key "web process rules" and the value "2099a". Lines without '=' are dropped, which
  // lets stderr be mixed into the output, and a repeated key keeps its last value.
  std::map<std::string, std::string> out;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (const auto eq = line.find('='); eq != std::string::npos)
      out[line.substr(0, eq)] = line.substr(eq + 1);
  return out;
}

// A child that dies before it prints a line yields "(not reported)", so the comparison fails with
// a readable text.
std::string value(const std::map<std::string, std::string> &report, const std::string &key) {
  const auto found = report.find(key);
  return found == report.end() ? "(not reported)" : found->second;
}

// The edition is the last word of the first line: in "# version 2099a" the last space is at 9 and
// the text from 10 on is "2099a". Without the file the line is empty, npos + 1 wraps to 0 and the
// result is an empty string.
std::string system_tz_version() {
  std::ifstream in("/usr/share/zoneinfo/tzdata.zi");
  std::string line;
  std::getline(in, line);
  return line.substr(line.find_last_of(' ') + 1);
}

TEST(program_start, points_the_web_process_at_the_system_rules_in_the_build_tree) {
  // The variable is removed from the child's environment because a value already there would be
  // kept, and the test would then see the caller's setting instead of the program's choice.
  const auto started =
      report(command_output("env -u ICU_TIMEZONE_FILES_DIR '" + self().string() + "' --start"));
  EXPECT_EQ(value(started, "variable"), (self().parent_path() / "icu").string());
  EXPECT_EQ(value(started, "web process rules"), system_tz_version());
}

TEST(program_start, finds_the_installed_file_beside_the_program) {
  // The process id keeps test processes that run at the same time out of each other's folders.
  const auto prefix = fs::temp_directory_path() / ("horalo_prefix_" + std::to_string(getpid()));
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share/horalo/icu");
  // A real copy, not a symbolic link: /proc/self/exe names the file a link leads to, so a linked
  // program would find itself in the build tree again.
  fs::copy_file(self(), prefix / "bin" / self().filename());
  for (const char *name : {"zoneinfo64.res", "zoneinfo64.check"})
    fs::copy_file(self().parent_path() / "icu" / name, prefix / "share/horalo/icu" / name);
  const auto started =
      report(command_output("env -u ICU_TIMEZONE_FILES_DIR '" +
                            (prefix / "bin" / self().filename()).string() + "' --start"));
  // The child has ended and its report is held in memory, so the folder can go before the checks.
  fs::remove_all(prefix);
  EXPECT_EQ(value(started, "variable"), (prefix / "share/horalo/icu").string());
  EXPECT_EQ(value(started, "web process rules"), system_tz_version());
}

// A tz database newer than everything Horalo has: the first start keeps the shipped rules and
// converts into the user's cache behind the window's back; the next start uses the cache.
TEST(program_start, converts_a_newer_system_database_into_the_cache_for_the_next_start) {
  const auto prefix = fs::temp_directory_path() / ("horalo_cache_" + std::to_string(getpid()));
  // A whole installation in miniature: the program in bin, the shipped rules under share, a tz
  // database of its own and a cache folder that does not exist yet.
  const auto bin = prefix / "bin", zoneinfo = prefix / "zoneinfo", cache_home = prefix / "cache";
  const auto shipped = prefix / "share/horalo/icu";
  const auto cached = cache_home / "org.horalo.horalo/icu";
  fs::create_directories(bin);
  fs::create_directories(shipped);
  fs::create_directories(zoneinfo / "America");
  fs::copy_file(self(), bin / self().filename());
  for (const char *name : {"zoneinfo64.res", "zoneinfo64.check"})
    fs::copy_file(self().parent_path() / "icu" / name, shipped / name);
  // The same function gives the converter's place for the copied program and for the build tree,
  // so the copy lands where the started program will look for it. That place may lie outside bin,
  // hence the folder is created first.
  const auto converter = horalo::zone_rules_converter(bin);
  fs::create_directories(converter.parent_path());
  fs::copy_file(horalo::zone_rules_converter(self().parent_path()), converter);
  // The temporary stream closes at the end of the statement, so the line is on file before any
  // child reads it.
  std::ofstream(zoneinfo / "tzdata.zi") << "# version 2099a\n";
  fs::copy_file("/usr/share/zoneinfo/America/Vancouver", zoneinfo / "America/Vancouver");
  // Both starts run this one command, so only what the cache holds by then can make their results
  // differ.
  const auto start = "env -u ICU_TIMEZONE_FILES_DIR TZDIR='" + zoneinfo.string() +
                     "' XDG_CACHE_HOME='" + cache_home.string() + "' '" +
                     (bin / self().filename()).string() + "' --start";

  const auto first = report(command_output(start));
  EXPECT_EQ(value(first, "variable"), shipped.string()) << "the first start";
  // The converter runs detached; wait for its file (it appears whole, by a rename).
  for (int i = 0; i < 1200 && !fs::exists(cached / "zoneinfo64.res"); ++i)
    usleep(100'000);
  // The wait ends after 1200 rounds of 100 ms, about two minutes. If no file came by then, the
  // version reads "(none)" and the test fails here instead of hanging.
  EXPECT_EQ(horalo::zone_rules_version(cached).value_or("(none)"), "2099a");
  const auto second = report(command_output(start));
  EXPECT_EQ(value(second, "variable"), cached.string()) << "the next start";
  // The variable alone would only show which folder was chosen; this shows that ICU opens the
  // converted file and reads its edition.
  EXPECT_EQ(value(second, "web process rules"), "2099a") << "the next start";
  fs::remove_all(prefix);
}

TEST(program_start, leaves_a_value_from_the_environment_alone) {
  // The folder need not exist: only the variable is compared, not the rules a process would load
  // from it.
  const auto started = report(
      command_output("env ICU_TIMEZONE_FILES_DIR=/elsewhere '" + self().string() + "' --start"));
  EXPECT_EQ(value(started, "variable"), "/elsewhere");
}

// Root can act as another user; the cases that need one are skipped otherwise.
constexpr uid_t k_other_user = 65534;

// The stream is a temporary, closed when the statement ends, so the bytes are written out before a
// caller changes the file's owner or mode or starts a child. An existing file is replaced.
void write_file(const fs::path &file, const std::string &bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Read in binary so that the bytes stay exactly those the check was made from. A file that cannot
// be opened gives an empty string.
std::string file_bytes(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A resource ICU opens, with an edition newer than any and no zones at all: what a planted file
// would hold to make every clock wrong.
std::string minimal_rules(const fs::path &scratch) {
  fs::create_directories(scratch);
  write_file(scratch / "zoneinfo64.txt",
             "zoneinfo64:table(nofallback) { TZVersion { \"2099a\" } }\n");
  // command_output hands back text, so success is made visible as a word: the shell echoes "built"
  // only when genrb exits with 0.
  const auto built =
      command_output(std::string("'") + HORALO_GENRB + "' -q -d '" + scratch.string() + "' '" +
                     (scratch / "zoneinfo64.txt").string() + "' && echo built");
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function has
  // to return a string.
  EXPECT_NE(built.find("built"), std::string::npos) << "genrb made the minimal file";
  return file_bytes(scratch / "zoneinfo64.res");
}

// The cache may lie in a folder others reach. A file planted there, a damaged one or one the
// converter never checked is left alone, reported in one line, and the start takes the shipped
// rules; no case crashes the start or the process that reads the rules after it.
TEST(program_start, keeps_the_shipped_rules_over_a_cache_it_cannot_trust) {
  const bool as_root = geteuid() == 0;
  const auto built_rules = file_bytes(self().parent_path() / "icu/zoneinfo64.res");
  const auto built_check = file_bytes(self().parent_path() / "icu/zoneinfo64.check");
  // The plant functions are plain pointers, which only lambdas without captures convert to;
  // whatever a case needs must therefore come in as a parameter. Each case spoils one thing and
  // keeps the rest in order, so that the reported reason can be told apart.
  const struct {
    const char *name;
    bool needs_root;
    // Fills the cache's own folder (org.horalo.horalo), which holds icu/.
    void (*plant)(const fs::path &own, const std::string &minimal, const std::string &rules,
                  const std::string &check, const fs::path &elsewhere);
    const char *reported; // in the one line on stderr
  } cases[] = {
      {"a minimal file of another user, with its check", true,
       [](const fs::path &own, const std::string &minimal, const std::string &, const std::string &,
          const fs::path &) {
         fs::create_directories(own / "icu");
         write_file(own / "icu/zoneinfo64.res", minimal);
         // The check matches the planted bytes, which leaves the owner as the only thing wrong.
         write_file(own / "icu/zoneinfo64.check", zone_rules_file::check_text(minimal));
         // Inside the lambda a failed ASSERT leaves only the lambda; the loop below still runs the
         // rest of the case.
         ASSERT_EQ(chown((own / "icu/zoneinfo64.res").c_str(), k_other_user, k_other_user), 0);
       },
       "belongs to another user"},
      {"the cache's folders another user's", true,
       [](const fs::path &own, const std::string &minimal, const std::string &, const std::string &,
          const fs::path &) {
         fs::create_directories(own / "icu");
         write_file(own / "icu/zoneinfo64.res", minimal);
         write_file(own / "icu/zoneinfo64.check", zone_rules_file::check_text(minimal));
         // Only the outer folder changes hands, while icu/ and its files stay ours. Looking at the
         // file's owner alone would miss this: whoever owns the folder above can swap what lies in
         // it.
         ASSERT_EQ(chown(own.c_str(), k_other_user, k_other_user), 0);
       },
       "belongs to another user"},
      {"a minimal file of ours that the converter never checked", false,
       [](const fs::path &own, const std::string &minimal, const std::string &, const std::string &,
          const fs::path &) {
         fs::create_directories(own / "icu");
         write_file(own / "icu/zoneinfo64.res", minimal);
       },
       "has no check beside it"},
      {"a truncated file", false,
       [](const fs::path &own, const std::string &, const std::string &rules,
          const std::string &check, const fs::path &) {
         fs::create_directories(own / "icu");
         // The first third of the genuine rules beside the check of the whole file, so the two
         // cannot match.
         write_file(own / "icu/zoneinfo64.res", rules.substr(0, rules.size() / 3));
         write_file(own / "icu/zoneinfo64.check", check);
       },
       "is not the file its check describes"},
      {"a file writable by everyone", false,
       [](const fs::path &own, const std::string &minimal, const std::string &, const std::string &,
          const fs::path &) {
         fs::create_directories(own / "icu");
         write_file(own / "icu/zoneinfo64.res", minimal);
         write_file(own / "icu/zoneinfo64.check", zone_rules_file::check_text(minimal));
         // Set explicitly, since the mode a new file gets is narrowed by the umask. The owner and
         // the check are in order here.
         fs::permissions(own / "icu/zoneinfo64.res", fs::perms::all);
       },
       "can be written by other users"},
      {"the icu folder a link", false,
       [](const fs::path &own, const std::string &minimal, const std::string &, const std::string &,
          const fs::path &elsewhere) {
         // Only the outer folder is made, because the link itself has to take the name icu. The
         // files it leads to are ours and match their check.
         fs::create_directories(own);
         fs::create_directories(elsewhere);
         write_file(elsewhere / "zoneinfo64.res", minimal);
         write_file(elsewhere / "zoneinfo64.check", zone_rules_file::check_text(minimal));
         fs::create_directory_symlink(elsewhere, own / "icu");
       },
       "is a link"},
      {"the rules file a FIFO", false,
       [](const fs::path &own, const std::string &, const std::string &, const std::string &,
          const fs::path &) {
         fs::create_directories(own / "icu");
         // Opening a FIFO for reading blocks until a writer comes, so its type has to be known
         // before a plain open. Mode 0600 keeps the permissions from being the reason reported.
         ASSERT_EQ(mkfifo((own / "icu/zoneinfo64.res").c_str(), 0600), 0);
       },
       "is not a regular file"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Only root may give a file to another user, so without root these cases are passed over and
    // the loop goes on with the others.
    if (c.needs_root && !as_root)
      continue;
    // Every case uses the same path and relies on remove_all at the end of the round: copy_file
    // throws when its target already exists.
    const auto prefix = fs::temp_directory_path() / ("horalo_planted_" + std::to_string(getpid()));
    const auto bin = prefix / "bin", shipped = prefix / "share/horalo/icu",
               cache_home = prefix / "cache";
    fs::create_directories(bin);
    fs::create_directories(shipped);
    fs::create_directories(cache_home);
    fs::copy_file(self(), bin / self().filename());
    write_file(shipped / "zoneinfo64.res", built_rules);
    write_file(shipped / "zoneinfo64.check", built_check);
    const auto minimal = minimal_rules(prefix / "scratch");
    c.plant(cache_home / "org.horalo.horalo", minimal, built_rules, built_check,
            prefix / "elsewhere");
    // The reason is printed on stderr, so that is joined to stdout here; report() still picks out
    // the key lines.
    const auto output =
        command_output("env -u ICU_TIMEZONE_FILES_DIR XDG_CACHE_HOME='" + cache_home.string() +
                       "' '" + (bin / self().filename()).string() + "' --start 2>&1");
    const auto started = report(output);
    EXPECT_EQ(value(started, "variable"), shipped.string()) << output;
    // The minimal file calls itself 2099a, so that edition would show up here if ICU had opened
    // it.
    EXPECT_EQ(value(started, "web process rules"), system_tz_version()) << output;
    const auto line = output.find("horalo: not using the zone rules there: ");
    ASSERT_NE(line, std::string::npos) << "reported: " << output;
    // The search starts at the reporting line, so the same words earlier in the output do not
    // count.
    EXPECT_NE(output.find(c.reported, line), std::string::npos) << output;
    fs::remove_all(prefix);
  }
}

// A FIFO in tzdata.zi's place would block a plain read, and the start with it, until someone
// wrote to it.
TEST(program_start, starts_with_a_fifo_as_the_tz_database_s_version_file) {
  const auto zoneinfo = fs::temp_directory_path() / ("horalo_fifo_" + std::to_string(getpid()));
  fs::create_directories(zoneinfo);
  ASSERT_EQ(mkfifo((zoneinfo / "tzdata.zi").c_str(), 0600), 0);
  // A start that blocked on the FIFO would keep this call waiting, so getting an answer at all is
  // part of the test.
  const auto output = command_output("env -u ICU_TIMEZONE_FILES_DIR TZDIR='" + zoneinfo.string() +
                                     "' '" + self().string() + "' --start 2>&1");
  fs::remove_all(zoneinfo);
  EXPECT_EQ(value(report(output), "variable"), (self().parent_path() / "icu").string()) << output;
  EXPECT_NE(output.find("tzdata.zi is not a regular file"), std::string::npos) << output;
}

// The converter writes the cache as the start reads it: never through a link in the cache's place
// (another user's folder would receive the rules, or a file of theirs be replaced).
TEST(program_start, the_converter_writes_through_no_link_in_the_cache) {
  const auto prefix = fs::temp_directory_path() / ("horalo_linked_" + std::to_string(getpid()));
  const auto own = prefix / "cache/org.horalo.horalo", elsewhere = prefix / "elsewhere";
  fs::create_directories(own);
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(elsewhere, own / "icu");
  // The shell adds the exit status as a line that report() can read. It follows ';' and not '&&',
  // so it is printed after a failure too, which is the case expected here.
  const auto output =
      command_output("'" + horalo::zone_rules_converter(self().parent_path()).string() +
                     "' /usr/share/zoneinfo '" + (own / "icu").string() + "' 2>&1; echo exit=$?");
  EXPECT_EQ(value(report(output), "exit"), "1") << output;
  EXPECT_NE(output.find("is a link"), std::string::npos) << output;
  EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing written where the link leads";
  fs::remove_all(prefix);
  // Now only the cache folder exists, so the converter has to make both org.horalo.horalo and icu
  // itself.
  fs::create_directories(prefix / "cache");
  const auto made =
      command_output("'" + horalo::zone_rules_converter(self().parent_path()).string() +
                     "' /usr/share/zoneinfo '" + (prefix / "cache/org.horalo.horalo/icu").string() +
                     "' >/dev/null 2>&1; echo exit=$?");
  EXPECT_EQ(value(report(made), "exit"), "0") << "a cache made from nothing";
  const auto verdict = zone_rules_file::verify_rules(prefix / "cache/org.horalo.horalo/icu", true);
  EXPECT_TRUE(verdict.present && !verdict.doubt) << verdict.doubt.value_or("");
  // The mask drops the set-id and sticky bits, so what is compared is the plain mode, which must
  // be 0700.
  EXPECT_EQ(fs::status(prefix / "cache/org.horalo.horalo").permissions() & fs::perms::all,
            fs::perms::owner_all)
      << "the cache's folders are made the user's alone";
  fs::remove_all(prefix);
}

} // namespace

// One executable plays three parts: with --start the program, with --print-rules the web process
// it starts, and otherwise the tests that start the other two.
int main(int argc, char **argv) {
  const std::string mode = argc == 2 ? argv[1] : "";
  if (mode == "--start") {
    // This has to come before any ICU call in the process, and this branch makes none itself: the
    // version is asked for in the child.
    horalo::use_system_zone_rules();
    const char *variable = std::getenv("ICU_TIMEZONE_FILES_DIR");
    std::printf("variable=%s\n", variable ? variable : "(unset)");
    // Sent out before the next process is started, so this line is not lost if the rest of the run
    // fails.
    std::fflush(stdout);
    // A new process inherits the variable through its environment and starts ICU afresh, so its
    // answer shows what the setting does for a child.
    std::fputs(command_output("'" + self().string() + "' --print-rules").c_str(), stdout);
    return 0;
  }
  if (mode == "--print-rules") {
    UErrorCode status = U_ZERO_ERROR;
    std::printf("web process rules=%s\n", ucal_getTZDataVersion(&status));
    return 0;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
