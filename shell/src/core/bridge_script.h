#pragma once

#include <span>
#include <string>
#include <string_view>

namespace shell {

// 128 random bits as hex, from the system's random source: the key of one run.
std::string make_page_key();

// The bridge, the plug-ins' additions and installBridge() in one closure, with the run's key and
// the engine's channel (a script that defines engineChannel) inside it. The key lives only in the
// closure, which takes every built-in it calls before the page's scripts run, so no global or
// prototype the page replaces ever sees it.
std::string compose_bridge_script(std::span<const std::string_view> parts,
                                  std::string_view engine_channel, std::string_view page_key);

} // namespace shell
