#include "bridge_message.h"

#include <cstddef>
#include <exception>
#include <limits>

namespace shell {
namespace {

using json = nlohmann::json;

// Our own messages nest a few levels at most. A deeper one is refused before parsing, because
// copying or printing a value recurses once per level.
constexpr std::size_t k_max_depth = 64;

bool nests_too_deep(std::string_view text) noexcept {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (in_string) {
      if (c == '\\')
        ++at;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > k_max_depth)
        return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

// nlohmann's text starts with an internal tag and ends by quoting the input; keep the middle.
std::string describe_parse_error(const json::parse_error &failure) {
  std::string_view text = failure.what();
  if (const auto tag_end = text.find("] "); tag_end != std::string_view::npos)
    text.remove_prefix(tag_end + 2);
  if (const auto quote = text.find("; last read"); quote != std::string_view::npos)
    text = text.substr(0, quote);
  return "bridge message is not valid JSON: " + std::string(text);
}

std::variant<bridge_request, bridge_message_error> read_message(json message) {
  if (!message.is_object())
    return bridge_message_error{std::nullopt, "bridge message must be a JSON object"};

  const auto id = message.find("id");
  if (id == message.end())
    return bridge_message_error{std::nullopt, "bridge message has no \"id\""};
  if (id->is_number_unsigned() &&
      id->get<std::uint64_t>() >
          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return bridge_message_error{std::nullopt, "bridge message \"id\" is out of range"};
  if (!id->is_number_integer())
    return bridge_message_error{std::nullopt, "bridge message \"id\" must be an integer"};

  bridge_request request;
  request.id = id->get<std::int64_t>();

  const auto op = message.find("op");
  if (op == message.end())
    return bridge_message_error{request.id, "bridge message has no \"op\""};
  if (!op->is_string())
    return bridge_message_error{request.id, "bridge message \"op\" must be a string"};
  request.op = op->get<std::string>();

  if (const auto args = message.find("args"); args != message.end()) {
    if (!args->is_object())
      return bridge_message_error{request.id, "bridge message \"args\" must be an object"};
    request.args = std::move(*args);
  }
  // A missing or malformed key only makes the caller a stranger; the call is still answered.
  if (const auto key = message.find("key"); key != message.end() && key->is_string())
    request.key = key->get<std::string>();
  return request;
}

// Invalid UTF-8 in a string becomes U+FFFD instead of an exception.
std::string dump(const json &value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace

std::variant<bridge_request, bridge_message_error> parse_bridge_message(std::string_view text) {
  try {
    if (nests_too_deep(text))
      return bridge_message_error{std::nullopt, "bridge message nests deeper than " +
                                                    std::to_string(k_max_depth) + " levels"};
    return read_message(json::parse(text));
  } catch (const json::parse_error &failure) {
    return bridge_message_error{std::nullopt, describe_parse_error(failure)};
  } catch (const std::exception &failure) {
    return bridge_message_error{std::nullopt,
                                std::string("bridge message could not be read: ") + failure.what()};
  }
}

std::string encode_bridge_reply(std::optional<std::int64_t> id, bool ok,
                                const nlohmann::json &payload) {
  const std::string id_text = id ? std::to_string(*id) : "null";
  try {
    return "{\"id\":" + id_text + (ok ? ",\"ok\":true,\"value\":" : ",\"ok\":false,\"error\":") +
           dump(payload) + "}";
  } catch (const std::exception &) {
    return "{\"id\":" + id_text + ",\"ok\":false,\"error\":\"the reply could not be encoded\"}";
  }
}

} // namespace shell
