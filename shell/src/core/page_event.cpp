#include "page_event.h"

#include "script_json.h"

namespace shell {

std::string page_event_script(std::string_view event, const nlohmann::json &detail) {
  return "window.dispatchEvent(new CustomEvent(" + encode_for_script(std::string(event)) +
         ", {detail: " + encode_for_script(detail) + "}));";
}

} // namespace shell
