#include "data_folder.h"

#include <cstdio>

namespace shell {
namespace {

constexpr std::uint32_t k_group_write = 020;
constexpr std::uint32_t k_others_write = 02;

std::string octal(std::uint32_t permissions) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", permissions & 07777);
  return text;
}

} // namespace

std::optional<std::string> untrusted_data_folder(std::string_view folder,
                                                 const folder_status &status, std::uint32_t user) {
  return untrusted_own_entry("the data folder " + std::string(folder), status, user);
}

std::optional<std::string> untrusted_own_entry(std::string_view what, const folder_status &status,
                                               std::uint32_t user) {
  const std::string named(what);
  if (status.owner != user)
    return named + " belongs to another user (uid " + std::to_string(status.owner) +
           "), not to this one (uid " + std::to_string(user) + ")";
  if (status.permissions & (k_group_write | k_others_write))
    return named + " can be written by other users (mode " + octal(status.permissions) +
           "); make it writable by its owner alone (chmod go-w)";
  return std::nullopt;
}

} // namespace shell
