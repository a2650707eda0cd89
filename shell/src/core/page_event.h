#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace shell {

// The script that hands the page an event of the shell: a DOM event named `event` on the window
// with `detail` as its detail. Both go through the script-safe JSON encoder.
std::string page_event_script(std::string_view event, const nlohmann::json &detail);

} // namespace shell
