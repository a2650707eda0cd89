#pragma once

#include <tz_edition.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace horalo {

// Makes the web engine's Intl follow the system's tz database: points ICU_TIMEZONE_FILES_DIR at
// the newest zoneinfo64.res Horalo has (the one installed with the program, which the package
// converts again whenever tzdata changes, or the user's cached conversion), when it is newer than
// the rules compiled into ICU. When the system's database is newer than all of those, it starts
// the converter as a detached, low-priority process that writes into the user's cache for the
// next start, so the window never waits for it. Call it first thing in main(), before GTK or
// WebKit start: the web process inherits the environment. A value the environment already holds
// is left as it is. This process itself keeps ICU's built-in rules, which it never uses.
void use_system_zone_rules() noexcept;

// The same for a helper process that reads zones through ICU itself: ICU takes the variable from
// this process's environment when it first reads a zone, so this runs before anything else and
// cannot ask ICU for its own edition without fixing that choice; the newest of the shipped file
// (in `shipped_folders`, the first that holds one) and the cache wins. Starts no converter.
void use_zone_rules_in_process(
    std::initializer_list<std::filesystem::path> shipped_folders) noexcept;

// Whether tz database version `candidate` ("2025b") is newer than `current` ("2022e"). Anything
// that is not a version is never newer.
bool tz_version_newer(std::string_view candidate, std::string_view current);

// The editions that decide where the web engine takes its zone rules from; no value where there is
// none to read.
struct zone_rules_editions {
  bool inherited = false;                     // ICU_TIMEZONE_FILES_DIR came from the environment
  std::optional<tz_edition::edition> system;  // the system's zoneinfo folder
  std::optional<tz_edition::edition> shipped; // zoneinfo64.res installed with the program
  std::optional<tz_edition::edition> cache;   // zoneinfo64.res in the user's cache
  std::optional<tz_edition::edition> icu;     // ICU's built-in rules
};

enum class zone_rules_folder { icu_own, shipped, cache };

struct zone_rules_choice {
  zone_rules_folder use = zone_rules_folder::icu_own;
  bool convert_into_cache = false;
  friend bool operator==(const zone_rules_choice &, const zone_rules_choice &) = default;
};

// The newest rules win, ICU's own on a tie, then the shipped file's; a conversion into the cache
// is due only when the system's edition is newer than every one of them.
zone_rules_choice choose_zone_rules(const zone_rules_editions &editions);

// $XDG_CACHE_HOME/org.horalo.horalo/icu, or ~/.cache/... when that is unset or not absolute.
std::optional<std::filesystem::path> zone_rules_cache_folder(const char *xdg_cache_home,
                                                             const char *home);

// Where the program in `exe_folder` finds the converter: installed in libexec, and at the same
// place relative to the program in the build tree.
std::filesystem::path zone_rules_converter(const std::filesystem::path &exe_folder);

// The "TZVersion" of the zoneinfo64.res in `folder`, if it holds a readable one.
std::optional<std::string> zone_rules_version(const std::filesystem::path &folder);

// The tz database edition the web engine's Intl really uses, given ICU_TIMEZONE_FILES_DIR's value
// (null when unset): that folder's file where it holds a readable one, else ICU's built-in rules.
// Empty when neither can be read.
std::string zone_rules_edition_in_use(const char *files_dir);

} // namespace horalo
