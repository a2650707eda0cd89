#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// What the file system says about a folder: its owner and its permission bits (rwxrwxrwx, with
// the set-id and sticky bits above them).
struct folder_status {
  std::uint32_t owner = 0;
  std::uint32_t permissions = 0;
};

// Why `user` cannot keep its data in `folder`, or nothing when it can. Pins, labels and the
// instance socket live there, so the folder must be the user's own and no one else may write it:
// a stranger who could would read or replace them, or answer for the running instance.
std::optional<std::string> untrusted_data_folder(std::string_view folder,
                                                 const folder_status &status, std::uint32_t user);

// The same rule for any folder or file a program keeps its own state in, which `what` names in
// the reason ("the zone rules' cache /home/a/.cache/org.horalo.horalo/icu").
std::optional<std::string> untrusted_own_entry(std::string_view what, const folder_status &status,
                                               std::uint32_t user);

} // namespace shell
