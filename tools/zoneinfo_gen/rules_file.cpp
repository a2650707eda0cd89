/*
 * Ties a converted rules file to a one-line check stored beside it, made of the file's size and a
 * 64-bit hash. The check is written from the bytes on disk, so the rules file must be in place
 * first. Verification reads both files again through the same size-limited reader and reports the
 * first mismatch as a doubt in words.
 */
#include "rules_file.h"

#include "data_folder.h"
#include "regular_file.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zone_rules_file {
namespace {

// Far above any zoneinfo64.res (ICU's own is some 150 kB); a larger file is no converted one.
constexpr off_t k_largest_file = 16 << 20;
// Serves as both buffer size and read limit: 20 digits, a space, 16 hex digits, a newline and the
// terminator need 39.
constexpr std::size_t k_longest_check = 64;

// The whole of a regular file, opened without following a link or waiting on a FIFO; why not,
// when it cannot be read so.
struct read_result {
  std::string bytes;
  struct stat status {};
  std::optional<std::string> failure;
};

read_result read_regular(const std::filesystem::path &file, off_t most) {
  read_result out;
  const regular_file::opened opened = regular_file::open_regular(file, regular_file::links::refuse);
  out.status = opened.status;
  // Tested before the general case below, which would also catch it and give the wrong reason.
  if (opened.failure == regular_file::refusal::cannot_open) {
    out.failure = opened.link ? "is a link" : "cannot be read";
    return out;
  }
  if (opened.failure) {
    out.failure = "is not a regular file";
    return out;
  }
  if (out.status.st_size > most) {
    out.failure = "is larger than any converted file";
    return out;
  }
  out.bytes = regular_file::read_up_to(opened.fd, static_cast<std::size_t>(out.status.st_size));
  return out;
}

shell::folder_status status_of(const struct stat &status) {
  return {static_cast<std::uint32_t>(status.st_uid), static_cast<std::uint32_t>(status.st_mode)};
}

} // namespace

std::string check_text(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : bytes) {
    // Without the cast, a negative char would sign-extend and flip the upper 56 bits where char is
    // signed. Empty input skips the loop and gives "0 cbf29ce484222325".
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  char text[k_longest_check];
  std::snprintf(text, sizeof text, "%zu %016llx\n", bytes.size(),
                static_cast<unsigned long long>(hash));
  return text;
}

std::optional<std::string> untrusted_own_folder(const std::filesystem::path &folder) {
  struct stat status {};
  if (lstat(folder.c_str(), &status) != 0)
    return folder.string() + " cannot be read";
  if (S_ISLNK(status.st_mode))
    return folder.string() + " is a link";
  if (!S_ISDIR(status.st_mode))
    return folder.string() + " is not a folder";
  return shell::untrusted_own_entry(folder.string(), status_of(status), geteuid());
}

verdict verify_rules(const std::filesystem::path &folder, bool own) {
  const auto file = folder / k_rules_name;
  struct stat named {};
  // A dangling link still passes lstat, so it becomes a doubt, not an absent file.
  if (lstat(file.c_str(), &named) != 0)
    return {};
  verdict out{.present = true, .doubt = std::nullopt};
  const auto rules = read_regular(file, k_largest_file);
  if (rules.failure) {
    out.doubt = file.string() + " " + *rules.failure;
    return out;
  }
  // Uses the status that came with the opened file, since the name may point elsewhere after the
  // lstat.
  if (own) {
    if (auto reason =
            shell::untrusted_own_entry(file.string(), status_of(rules.status), geteuid())) {
      out.doubt = std::move(reason);
      return out;
    }
  }
  const auto check = read_regular(folder / k_check_name, k_longest_check);
  if (check.failure)
    out.doubt = file.string() + " has no check beside it";
  else if (check.bytes != check_text(rules.bytes))
    out.doubt = file.string() + " is not the file its check describes (damaged, or not converted)";
  return out;
}

bool write_check(const std::filesystem::path &folder) {
  const auto rules = read_regular(folder / k_rules_name, k_largest_file);
  // Returning before the stream opens leaves an existing check untouched.
  if (rules.failure)
    return false;
  std::ofstream out(folder / k_check_name, std::ios::binary | std::ios::trunc);
  out << check_text(rules.bytes);
  return static_cast<bool>(out.flush());
}

} // namespace zone_rules_file
