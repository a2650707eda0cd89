#include "win32_launch.h"

#include "win32_console.h"
#include "win32_data_folder.h"

#include <string>

namespace shell {

void instance_claim_deleter::operator()(instance_claim *claim) const { delete claim; }

result<start_decision> decide_start(std::string_view identifier) {
  // The first thing a start does, so that every report after it reaches the user's console.
  win32::report_failures_to_parent_console();
  auto folder = win32::web_view_data_folder(identifier);
  if (!folder)
    return folder.failure();
  claimed_instance claim(new instance_claim);
  auto role = win32::claim_instance(claim->guard,
                                    win32::instance_name(std::string(identifier), folder.value()));
  if (!role)
    return role.failure();
  if (role.value() == win32::instance_role::presented)
    return start_decision{true, {}};
  return start_decision{false, std::move(claim)};
}

} // namespace shell
