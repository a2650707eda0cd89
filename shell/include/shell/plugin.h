#pragma once

#include "shell/call_site.h"
#include "shell/permissions.h"
#include "shell/responder.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace shell {

// One bridge call as a module or plug-in sees it, after the permission check passed.
struct module_call {
  std::string_view operation; // the name after "skiff:<module>.", e.g. "open_url"
  const nlohmann::json &args;
  const call_site &site;
  const permission_authority &permissions;
};

// A plug-in adds operations under "skiff:<name>." and may place scripts in every page.
class plugin {
public:
  virtual ~plugin() = default;
  virtual std::string_view name() const = 0;
  virtual std::span<const std::string_view> page_scripts() const = 0;
  // Returns false for an operation it does not know; the shell then rejects the call.
  virtual bool handle(const module_call &call, responder &reply) = 0;
};

// Opens URLs with the system's default handler and reveals files in the file manager.
std::unique_ptr<plugin> make_opener_plugin();

// Hands events to the desktop's calendar: each one written to a new file that only the user can
// read, in `folder_name` under the runtime folder, and opened with the handler of text/calendar.
// `product` is the calendar object's PRODID.
std::unique_ptr<plugin> make_calendar_plugin(std::string product, std::string folder_name);

} // namespace shell
