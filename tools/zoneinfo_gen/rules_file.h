#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The converted zone rules as a folder holds them: zoneinfo64.res and, beside it, the check the
// converter wrote for it. ICU trusts a resource file it maps and crashes on a damaged one, in
// every process that reads a zone, so a file is verified before any of them is pointed at it.
namespace zone_rules_file {

inline constexpr const char *k_rules_name = "zoneinfo64.res";
inline constexpr const char *k_check_name = "zoneinfo64.check";

// The check of a file's bytes: their count and their 64-bit FNV-1a digest, "152064 9f3c...\n".
std::string check_text(std::string_view bytes);

// Where the user keeps a folder of its own (the cache): the folder must be the user's, writable by
// no one else and no link. Why not, or nothing when it is.
std::optional<std::string> untrusted_own_folder(const std::filesystem::path &folder);

// What verifying the rules in a folder found.
struct verdict {
  bool present = false;             // a file (or something) stands at zoneinfo64.res
  std::optional<std::string> doubt; // why it is not used, when it is not
};

// Verifies zoneinfo64.res in `folder` against its check: a regular file, no link, that the check
// describes. With `own`, the file must also be the user's and writable by no one else.
verdict verify_rules(const std::filesystem::path &folder, bool own);

// Writes the check of `folder`'s zoneinfo64.res beside it; false when it cannot.
bool write_check(const std::filesystem::path &folder);

} // namespace zone_rules_file
