// Any text the page posts is either a call or a readable error, and whatever goes back to the page
// is well-formed JSON that cannot end the script it is placed in.

#include "bridge_message.h"
#include "script_json.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using nlohmann::json;

void require(bool condition) {
  if (!condition)
    __builtin_trap();
}

void require_json(const std::string &text) {
  require(!json::parse(text, nullptr, false).is_discarded());
}

void require_script_safe(const std::string &text) {
  for (const std::string_view forbidden : {"<", ">", "&", "\xE2\x80\xA8", "\xE2\x80\xA9"})
    require(text.find(forbidden) == std::string::npos);
  require_json(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const auto parsed = shell::parse_bridge_message(text);
  if (const auto *request = std::get_if<shell::bridge_request>(&parsed)) {
    require(request->args.is_object());
    require_json(shell::encode_bridge_reply(request->id, true, request->args));
    require_script_safe(shell::encode_for_script(request->args));
    require_script_safe(shell::encode_for_script(request->op));
  } else {
    const auto &failure = std::get<shell::bridge_message_error>(parsed);
    require(!failure.message.empty());
    require_json(shell::encode_bridge_reply(failure.id, false, failure.message));
  }
  require_script_safe(shell::encode_for_script(json(std::string(text))));
  return 0;
}
