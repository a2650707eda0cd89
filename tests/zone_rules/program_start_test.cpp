// What use_system_zone_rules() does at the start of the program: this test executable stands where
// the program stands (beside icu/ in the build tree, or in <prefix>/bin once installed), calls it
// the way main() does, and starts a child as WebKit starts its web process.

#include "command_output.h"
#include "zone_rules.h"

#include <gtest/gtest.h>
#include <unicode/ucal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs this executable again as a child in prepared surroundings and compares what the child
// reports with what the start should have chosen. With --start, main() lets the program pick its
// rules, prints the variable, and then runs itself once more with --print-rules, which inherits
// the environment and prints the version ICU loaded. The tests parse those lines into a map.
// Separate processes are needed because ICU reads the variable once per process. The path returned
// here serves both to start the child and to find the build tree's files.
fs::path self() { return fs::read_symlink("/proc/self/exe"); }

// "key=value" lines of a child's report.
std::map<std::string, std::string> report(const std::string &output) {
  std::map<std::string, std::string> out;
  std::istringstream lines(output);
  // The split is at the first '=', so a value may itself contain one. Lines without '=' are
  // dropped, and a repeated key keeps its last value.
  for (std::string line; std::getline(lines, line);)
    if (const auto eq = line.find('='); eq != std::string::npos)
      out[line.substr(0, eq)] = line.substr(eq + 1);
  return out;
}

// A key the child never printed becomes a visible text, so a child that failed early shows up as a
// failed comparison and not as an exception.
std::string value(const std::map<std::string, std::string> &report, const std::string &key) {
  const auto found = report.find(key);
  return found == report.end() ? "(not reported)" : found->second;
}

std::string system_tz_version() {
  std::ifstream in("/usr/share/zoneinfo/tzdata.zi");
  std::string line;
  std::getline(in, line);
  return line.substr(line.find_last_of(' ') + 1);
}

TEST(program_start, points_the_web_process_at_the_system_rules_in_the_build_tree) {
  // The variable is removed first, since a value inherited from the shell running the tests would
  // be left alone and hide the choice.
  const auto started =
      report(command_output("env -u ICU_TIMEZONE_FILES_DIR '" + self().string() + "' --start"));
  EXPECT_EQ(value(started, "variable"), (self().parent_path() / "icu").string());
  EXPECT_EQ(value(started, "web process rules"), system_tz_version());
}

TEST(program_start, finds_the_installed_file_beside_the_program) {
  const auto prefix = fs::temp_directory_path() / ("horalo_prefix_" + std::to_string(getpid()));
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share/horalo/icu");
  // A copy and not a symbolic link: /proc/self/exe resolves links, so a linked child would find
  // itself in the build tree again.
  fs::copy_file(self(), prefix / "bin" / self().filename());
  fs::copy_file(self().parent_path() / "icu/zoneinfo64.res",
                prefix / "share/horalo/icu/zoneinfo64.res");
  const auto started =
      report(command_output("env -u ICU_TIMEZONE_FILES_DIR '" +
                            (prefix / "bin" / self().filename()).string() + "' --start"));
  // The reports are already held as text, so the folder can go before the checks.
  fs::remove_all(prefix);
  EXPECT_EQ(value(started, "variable"), (prefix / "share/horalo/icu").string());
  EXPECT_EQ(value(started, "web process rules"), system_tz_version());
}

// A tz database newer than everything Horalo has: the first start keeps the shipped rules and
// converts into the user's cache behind the window's back; the next start uses the cache.
TEST(program_start, converts_a_newer_system_database_into_the_cache_for_the_next_start) {
  const auto prefix = fs::temp_directory_path() / ("horalo_cache_" + std::to_string(getpid()));
  const auto bin = prefix / "bin", zoneinfo = prefix / "zoneinfo", cache_home = prefix / "cache";
  const auto shipped = prefix / "share/horalo/icu";
  const auto cached = cache_home / "org.horalo.horalo/icu";
  fs::create_directories(bin);
  fs::create_directories(shipped);
  fs::create_directories(zoneinfo / "America");
  fs::copy_file(self(), bin / self().filename());
  fs::copy_file(self().parent_path() / "icu/zoneinfo64.res", shipped / "zoneinfo64.res");
  // The same function names the converter's place for both layouts: here the target under the
  // temporary prefix, and below the source in the build tree.
  const auto converter = horalo::zone_rules_converter(bin);
  fs::create_directories(converter.parent_path());
  fs::copy_file(horalo::zone_rules_converter(self().parent_path()), converter);
  // This database has only a version line and one zone file. 2099a sorts after editions such as
  // 2025b, so the system counts as newer than the shipped rules.
  std::ofstream(zoneinfo / "tzdata.zi") << "# version 2099a\n";
  fs::copy_file("/usr/share/zoneinfo/America/Vancouver", zoneinfo / "America/Vancouver");
  // TZDIR puts the made-up database in place of the system's, and XDG_CACHE_HOME keeps the
  // converted file out of the real user's cache.
  const auto start = "env -u ICU_TIMEZONE_FILES_DIR TZDIR='" + zoneinfo.string() +
                     "' XDG_CACHE_HOME='" + cache_home.string() + "' '" +
                     (bin / self().filename()).string() + "' --start";

  const auto first = report(command_output(start));
  EXPECT_EQ(value(first, "variable"), shipped.string()) << "the first start";
  // The converter runs detached; wait for its file (it appears whole, by a rename).
  for (int i = 0; i < 1200 && !fs::exists(cached / "zoneinfo64.res"); ++i)
    usleep(100'000);
  // The wait above ends after at most 1200 × 0.1 s = 120 s. If no file came by then, this reports
  // "(none)" and the test fails without hanging.
  EXPECT_EQ(horalo::zone_rules_version(cached).value_or("(none)"), "2099a");
  // The command is identical to the first one, so the file now in the cache is what makes the
  // outcome differ.
  const auto second = report(command_output(start));
  EXPECT_EQ(value(second, "variable"), cached.string()) << "the next start";
  EXPECT_EQ(value(second, "web process rules"), "2099a") << "the next start";
  fs::remove_all(prefix);
}

TEST(program_start, leaves_a_value_from_the_environment_alone) {
  const auto started = report(
      command_output("env ICU_TIMEZONE_FILES_DIR=/elsewhere '" + self().string() + "' --start"));
  // Only the variable is compared, because the point is that the given path passes through
  // unchanged.
  EXPECT_EQ(value(started, "variable"), "/elsewhere");
}

} // namespace

int main(int argc, char **argv) {
  // A single argument that is neither mode, such as a GoogleTest flag, falls through to the normal
  // test run.
  const std::string mode = argc == 2 ? argv[1] : "";
  if (mode == "--start") {
    horalo::use_system_zone_rules();
    const char *variable = std::getenv("ICU_TIMEZONE_FILES_DIR");
    std::printf("variable=%s\n", variable ? variable : "(unset)");
    std::fflush(stdout);
    // The child inherits the variable as just set, as a web process would, and its line joins this
    // process's report.
    std::fputs(command_output("'" + self().string() + "' --print-rules").c_str(), stdout);
    return 0;
  }
  if (mode == "--print-rules") {
    UErrorCode status = U_ZERO_ERROR;
    // This is the first ICU call in a fresh process, so the version belongs to the rules found
    // through the inherited variable.
    std::printf("web process rules=%s\n", ucal_getTZDataVersion(&status));
    return 0;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
