#pragma once

#include "shell/asset_provider.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shell {

// What the web view receives for one request under the page origin.
struct asset_response {
  int status = 200;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::uint8_t> body;
};

// Resolves a request URL against the asset table and builds the full answer. Never touches the
// file system: every answer comes from the table.
asset_response answer_asset_request(std::string_view url, std::string_view origin,
                                    const asset_provider &assets);

} // namespace shell
