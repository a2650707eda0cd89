#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// An application may keep a small companion in the desktop's panel: a program of its own that
// reads one document the page hands over, in the data folder, and starts at every login through
// an XDG autostart entry. The entry is the one record of whether the companion is wanted. GLib
// only, for the window and for the companion itself.

// "$XDG_CONFIG_HOME/autostart/<identifier>.Panel.desktop"
std::string panel_entry_path(std::string_view identifier);

// Writes the entry that starts `program` at login; the reason it could not otherwise.
std::optional<std::string> write_panel_entry(std::string_view identifier, std::string_view name,
                                             const std::string &program);
// Removes it; a companion that is running sees it go and ends.
std::optional<std::string> remove_panel_entry(std::string_view identifier);
bool panel_entry_exists(std::string_view identifier);

// Writes `text` to `folder`/`file` as one whole file that only this user can read: a reader sees
// the old document or the new one, never a part.
std::optional<std::string> write_private_file(const std::string &folder, std::string_view file,
                                              std::string_view text);

} // namespace shell
