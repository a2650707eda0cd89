#pragma once

#include "input_limits.h"

#include <nlohmann/json.hpp>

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

// A launcher's request to show something in the running instance's page: a place (a zone
// identifier), optionally an instant in ms since the epoch to show there, or a text to search for.
struct launcher_request {
  std::string place;
  std::optional<double> at;
  std::string search;
  friend bool operator==(const launcher_request &, const launcher_request &) = default;
};

// The largest launcher request line, newline included.
inline constexpr std::size_t k_max_launcher_request = 1024;
inline constexpr std::size_t k_max_launcher_search = input_limits::k_query_max_bytes;

// The data folder an application keeps under its identifier in the user's home when the
// environment names no other: "<home>/.local/share/<identifier>".
std::string usual_data_folder(std::string_view home, std::string_view identifier);

// "show" and a blank, then the request as one JSON object, then a newline. Nothing for a request
// the reader would refuse.
std::optional<std::string> launcher_request_line(const launcher_request &request);

// The request a line carries; nothing when the line is not one, or carries a place that is no
// zone identifier, an instant out of Date's range, or a search that is not printable UTF-8 of at
// most k_max_launcher_search bytes.
std::optional<launcher_request> read_launcher_request(std::string_view line);

// The request as the page receives it: { place, at, search }, with null for what it lacks.
nlohmann::json launcher_request_detail(const launcher_request &request);

} // namespace shell
