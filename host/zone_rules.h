#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace horalo {

// Makes the web engine's Intl use zone rules built from the system's tz database: points
// ICU_TIMEZONE_FILES_DIR at the folder holding the zoneinfo64.res built with the program, when that
// file is newer than the rules compiled into ICU. Call it first thing in main(), before GTK or
// WebKit start: the web process inherits the environment. A value the environment already holds
// is left as it is. This process itself keeps ICU's built-in rules, which it never uses.
void use_system_zone_rules() noexcept;

// Whether tz database version `candidate` ("2025b") is newer than `current` ("2022e"). Anything
// that is not a version is never newer.
bool tz_version_newer(std::string_view candidate, std::string_view current);

// Whether to set ICU_TIMEZONE_FILES_DIR, given the value the process inherited, the version of the
// file found (if any) and the version ICU reports.
bool should_use_zone_rules(std::optional<std::string_view> inherited,
                           std::optional<std::string_view> file_version,
                           std::string_view icu_version);

// The "TZVersion" of the zoneinfo64.res in `folder`, if it holds a readable one.
std::optional<std::string> zone_rules_version(const std::filesystem::path &folder);

} // namespace horalo
