#pragma once

#include <span>
#include <string>
#include <string_view>

namespace shell {

// The policy with the page's script hashes added to its script-src directive (one is added when
// the policy has none). An empty policy stays empty: no policy is configured.
std::string policy_with_script_hashes(std::string_view policy,
                                      std::span<const std::string_view> script_hashes);

} // namespace shell
