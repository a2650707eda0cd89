#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace shell {

// A call from the page: {"id": <integer>, "op": <string>, "args": <object, optional>,
// "key": <string, optional>}. The key is the one only the bridge in our top document holds.
struct bridge_request {
  std::int64_t id = 0;
  std::string op;
  nlohmann::json args = nlohmann::json::object();
  std::string key;
};

// Why a message could not be read; id is set when the message carried a readable one.
struct bridge_message_error {
  std::optional<std::int64_t> id;
  std::string message;
};

std::variant<bridge_request, bridge_message_error> parse_bridge_message(std::string_view text);

// {"id": id|null, "ok": true, "value": payload} or {"id": id|null, "ok": false, "error": text}.
std::string encode_bridge_reply(std::optional<std::int64_t> id, bool ok,
                                const nlohmann::json &payload);

} // namespace shell
