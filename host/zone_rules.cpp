#include "zone_rules.h"

#include <unicode/ucal.h>
#include <unicode/ures.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <system_error>

namespace horalo {
namespace {

constexpr const char *k_variable = "ICU_TIMEZONE_FILES_DIR";

struct bundle_closer {
  void operator()(UResourceBundle *bundle) const { ures_close(bundle); }
};

// "2025b" -> (2025, "b"); letters run on past "z" as "za", "zb", ...
std::optional<std::pair<int, std::string_view>> parse_version(std::string_view version) {
  if (version.size() < 5)
    return std::nullopt;
  int year = 0;
  for (const char c : version.substr(0, 4)) {
    if (c < '0' || c > '9')
      return std::nullopt;
    year = year * 10 + (c - '0');
  }
  const auto letters = version.substr(4);
  for (const char c : letters)
    if (c < 'a' || c > 'z')
      return std::nullopt;
  return std::pair{year, letters};
}

std::optional<std::filesystem::path> executable_folder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec)
    return std::nullopt;
  return exe.parent_path();
}

} // namespace

bool tz_version_newer(std::string_view candidate, std::string_view current) {
  const auto a = parse_version(candidate);
  const auto b = parse_version(current);
  if (!a || !b)
    return false;
  if (a->first != b->first)
    return a->first > b->first;
  if (a->second.size() != b->second.size())
    return a->second.size() > b->second.size();
  return a->second > b->second;
}

bool should_use_zone_rules(std::optional<std::string_view> inherited,
                           std::optional<std::string_view> file_version,
                           std::string_view icu_version) {
  return !inherited && file_version && tz_version_newer(*file_version, icu_version);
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

void use_system_zone_rules() noexcept {
  try {
    const auto exe_folder = executable_folder();
    if (!exe_folder)
      return;
    // Installed: <prefix>/share/horalo/icu beside <prefix>/bin; in the build tree: icu/ beside
    // the executable.
    const std::array candidates = {(*exe_folder / HORALO_ZONE_RULES_FROM_BINDIR).lexically_normal(),
                                   *exe_folder / "icu"};
    for (const auto &folder : candidates) {
      const auto version = zone_rules_version(folder);
      if (!version)
        continue;
      const char *inherited = std::getenv(k_variable);
      UErrorCode status = U_ZERO_ERROR;
      // This loads ICU's built-in rules into this process for good; the variable still reaches
      // the web process, which starts later.
      const char *icu_version = ucal_getTZDataVersion(&status);
      if (U_SUCCESS(status) &&
          should_use_zone_rules(inherited ? std::optional<std::string_view>(inherited)
                                          : std::nullopt,
                                *version, icu_version))
        setenv(k_variable, folder.c_str(), 0);
      return;
    }
  } catch (...) {
    // Without the file the web engine keeps ICU's built-in rules: older, but the program runs.
  }
}

} // namespace horalo
