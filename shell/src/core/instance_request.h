#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The session-bus name that stands for one application on one data folder: the identifier itself
// for the usual folder, so the desktop finds the application under its own name, and the
// identifier with a digest of the folder otherwise, so two data folders never share one name.
std::string instance_bus_name(std::string_view identifier, std::string_view data_folder,
                              bool usual_folder);

// Launchers write startup ids as printable ASCII ("app-1234-host_TIME5678"); anything else is
// dropped rather than handed to the window system.
bool usable_startup_id(std::string_view id);

// A later start asks the running instance to present its windows with one line on the local
// socket: "present", then a blank and the launcher's startup id when it has a usable one.
std::string present_request(std::string_view startup_id);

// The startup id a request line carries ("" for none); nothing when the line is not a request.
std::optional<std::string> read_present_request(std::string_view line);

// The largest request line, newline included; a longer one is refused unread.
inline constexpr std::size_t k_max_present_request = 320;

} // namespace shell
