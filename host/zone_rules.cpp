#include "zone_rules.h"

#include "rules_file.h"

#include <unicode/ucal.h>
#include <unicode/ures.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace horalo {
namespace {

constexpr const char *k_variable = "ICU_TIMEZONE_FILES_DIR";
constexpr const char *k_system_zoneinfo = "/usr/share/zoneinfo";

struct bundle_closer {
  void operator()(UResourceBundle *bundle) const { ures_close(bundle); }
};

std::optional<std::filesystem::path> executable_folder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec)
    return std::nullopt;
  return exe.parent_path();
}

std::optional<tz_edition::edition> edition_of(const std::optional<std::string> &version) {
  return version ? tz_edition::parse(*version) : std::nullopt;
}

// Two forks, so that the converter is nobody's zombie: the first child exits at once and is
// reaped here, and the converter, orphaned, is reaped by init. This runs before any thread exists.
void start_detached(const std::filesystem::path &program, const std::filesystem::path &zoneinfo,
                    const std::filesystem::path &output) {
  const std::string program_arg = program.string(), zoneinfo_arg = zoneinfo.string(),
                    output_arg = output.string();
  char if_newer[] = "--if-newer";
  char *const argv[] = {const_cast<char *>(program_arg.c_str()), if_newer,
                        const_cast<char *>(zoneinfo_arg.c_str()),
                        const_cast<char *>(output_arg.c_str()), nullptr};
  const pid_t child = fork();
  if (child < 0)
    return;
  if (child == 0) {
    if (fork() == 0) {
      setsid();
      // The conversion takes a second or so of CPU; the window's start comes first.
      setpriority(PRIO_PROCESS, 0, 15);
      if (const int null = open("/dev/null", O_RDWR); null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
      }
      execv(argv[0], argv);
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
}

} // namespace

bool tz_version_newer(std::string_view candidate, std::string_view current) {
  const auto a = tz_edition::parse(candidate);
  const auto b = tz_edition::parse(current);
  return a && b && *a > *b;
}

zone_rules_choice choose_zone_rules(const zone_rules_editions &editions) {
  if (editions.inherited)
    return {};
  zone_rules_choice choice;
  auto newest = editions.icu;
  // An absent edition compares below every edition.
  if (editions.shipped > newest) {
    choice.use = zone_rules_folder::shipped;
    newest = editions.shipped;
  }
  if (editions.cache > newest) {
    choice.use = zone_rules_folder::cache;
    newest = editions.cache;
  }
  choice.convert_into_cache = editions.system > newest;
  return choice;
}

std::optional<std::filesystem::path> zone_rules_cache_folder(const char *xdg_cache_home,
                                                             const char *home) {
  std::filesystem::path base;
  if (xdg_cache_home && xdg_cache_home[0] == '/')
    base = xdg_cache_home;
  else if (home && home[0] == '/')
    base = std::filesystem::path(home) / ".cache";
  else
    return std::nullopt;
  return base / "org.horalo.horalo" / "icu";
}

std::filesystem::path zone_rules_converter(const std::filesystem::path &exe_folder) {
  return (exe_folder / HORALO_CONVERTER_FROM_BINDIR).lexically_normal();
}

std::optional<std::string> zone_rules_version(const std::filesystem::path &folder) {
  UErrorCode status = U_ZERO_ERROR;
  // A package path ending in a separator names the folder of a loose .res file.
  const auto package = (folder / "").string();
  std::unique_ptr<UResourceBundle, bundle_closer> bundle(
      ures_openDirect(package.c_str(), "zoneinfo64", &status));
  int32_t length = 0;
  const UChar *version = ures_getStringByKey(bundle.get(), "TZVersion", &length, &status);
  if (U_FAILURE(status))
    return std::nullopt;
  return std::string(version, version + length);
}

std::string zone_rules_edition_in_use(const char *files_dir) {
  if (files_dir && *files_dir)
    if (auto version = zone_rules_version(files_dir))
      return *version;
  UErrorCode status = U_ZERO_ERROR;
  const char *icu_version = ucal_getTZDataVersion(&status);
  return U_SUCCESS(status) && icu_version ? icu_version : "";
}

namespace {

// The first of the shipped folders that holds converted rules, and the user's cache folder, with
// their editions written into `editions`.
struct rule_folders {
  std::filesystem::path shipped;
  std::optional<std::filesystem::path> cache;
};

void report_doubt(const std::string &reason) {
  std::fprintf(stderr, "horalo: not using the zone rules there: %s\n", reason.c_str());
}

// The cache may sit in a folder others can reach (XDG_CACHE_HOME in a shared place): it is used
// only when its folders and its file are the user's, no links, writable by no one else, and the
// file is the one the converter's check describes. A cache that is not there says nothing.
std::optional<tz_edition::edition> trusted_cache_edition(const std::filesystem::path &cache) {
  struct stat status {};
  if (lstat(cache.c_str(), &status) != 0)
    return std::nullopt;
  for (const auto &folder : {cache.parent_path(), cache}) {
    if (auto reason = zone_rules_file::untrusted_own_folder(folder)) {
      report_doubt(*reason);
      return std::nullopt;
    }
  }
  const auto verdict = zone_rules_file::verify_rules(cache, true);
  if (verdict.doubt)
    report_doubt(*verdict.doubt);
  if (!verdict.present || verdict.doubt)
    return std::nullopt;
  return edition_of(zone_rules_version(cache));
}

rule_folders find_rule_folders(std::initializer_list<std::filesystem::path> shipped_folders,
                               zone_rules_editions &editions) {
  rule_folders found;
  for (const auto &folder : shipped_folders) {
    const auto verdict = zone_rules_file::verify_rules(folder, false);
    if (verdict.doubt)
      report_doubt(*verdict.doubt);
    if (!verdict.present || verdict.doubt)
      continue;
    if (const auto version = zone_rules_version(folder)) {
      found.shipped = folder;
      editions.shipped = tz_edition::parse(*version);
      break;
    }
  }
  found.cache = zone_rules_cache_folder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
  if (found.cache)
    editions.cache = trusted_cache_edition(*found.cache);
  return found;
}

// ICU reads the variable when it first needs zone rules, in this process and the ones it starts.
void use_folder(zone_rules_folder use, const rule_folders &folders) {
  if (use == zone_rules_folder::shipped)
    setenv(k_variable, folders.shipped.c_str(), 0);
  else if (use == zone_rules_folder::cache)
    setenv(k_variable, folders.cache->c_str(), 0);
}

} // namespace

void use_system_zone_rules() noexcept {
  try {
    const auto exe_folder = executable_folder();
    if (!exe_folder)
      return;
    zone_rules_editions editions;
    editions.inherited = std::getenv(k_variable) != nullptr;
    if (editions.inherited)
      return;

    // Installed: <prefix>/share/horalo/icu beside <prefix>/bin; in the build tree: icu/ beside
    // the executable.
    const auto folders = find_rule_folders(
        {(*exe_folder / HORALO_ZONE_RULES_FROM_BINDIR).lexically_normal(), *exe_folder / "icu"},
        editions);
    // TZDIR is where the C library, and with it every native clock, reads its zone files.
    const char *tzdir = std::getenv("TZDIR");
    const std::filesystem::path zoneinfo = tzdir && tzdir[0] == '/' ? tzdir : k_system_zoneinfo;
    editions.system = tz_edition::read_folder(zoneinfo);
    UErrorCode status = U_ZERO_ERROR;
    // This loads ICU's built-in rules into this process for good; the variable still reaches
    // the web process, which starts later.
    const char *icu_version = ucal_getTZDataVersion(&status);
    if (U_SUCCESS(status))
      editions.icu = tz_edition::parse(icu_version);

    const auto choice = choose_zone_rules(editions);
    use_folder(choice.use, folders);
    const auto cache = folders.cache;
    const auto converter = zone_rules_converter(*exe_folder);
    if (choice.convert_into_cache && cache && access(converter.c_str(), X_OK) == 0)
      start_detached(converter, zoneinfo, *cache);
  } catch (...) {
    // Without the file the web engine keeps ICU's built-in rules: older, but the program runs.
  }
}

void use_zone_rules_in_process(
    std::initializer_list<std::filesystem::path> shipped_folders) noexcept {
  try {
    if (std::getenv(k_variable) != nullptr)
      return;
    zone_rules_editions editions;
    const auto folders = find_rule_folders(shipped_folders, editions);
    use_folder(choose_zone_rules(editions).use, folders);
  } catch (...) {
    // Without the file ICU keeps its built-in rules.
  }
}

} // namespace horalo
