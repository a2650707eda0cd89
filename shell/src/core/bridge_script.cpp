/*
 * Makes a run's key and assembles the page script around it, with definitions first and the
 * installing call last.
 */
#include "bridge_script.h"

#include <cstdio>
#include <random>

namespace shell {

std::string make_page_key() {
  std::random_device source;
  std::string key;
  for (int i = 0; i < 4; ++i) {
    // Eight digits and the terminator; zero padding keeps the key at 32 characters, so 0x2a
    // becomes 0000002a.
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(source()));
    key += part;
  }
  return key;
}

std::string compose_bridge_script(std::span<const std::string_view> parts,
                                  std::string_view engine_channel, std::string_view page_key) {
  std::string script = "(() => {\n'use strict';\nconst bridgeKey = '";
  script += page_key;
  script += "';\n";
  script += engine_channel;
  script += '\n';
  for (std::string_view part : parts) {
    script += part;
    script += '\n';
  }
  script += "installBridge();\n})();\n";
  return script;
}

} // namespace shell
