#pragma once

#include "shell/result.h"

#include <memory>
#include <string>
#include <string_view>

namespace shell {

// The single-instance claim of a start, held by the application that runs for its whole life.
struct instance_claim;
struct instance_claim_deleter {
  void operator()(instance_claim *claim) const;
};
using claimed_instance = std::unique_ptr<instance_claim, instance_claim_deleter>;

// A later start only has the running instance present its windows, which needs neither the
// toolkit nor the web engine: the start decides before it loads either.
struct start_decision {
  bool handed_over = false; // the running instance now presents its windows; this start ends
  claimed_instance claim;   // otherwise this start is the one instance (empty when unguarded)
};

// Makes this start the one instance of `identifier` on the user's data folder for it, or has the
// running one present its windows with the launcher's startup id. Fails on a data folder that
// another user owns or can write, or whose instance does not answer.
result<start_decision> decide_start(std::string_view identifier);

// The part of the program that opens windows lives in a shared module of its own, so a start that
// hands over never loads it. Loads the module at `module_path`, calls its C function `entry`
// (a window_entry) with the claim, and returns the function's exit status.
using window_entry = int (*)(claimed_instance *claim);
result<int> run_window_module(const std::string &module_path, const char *entry,
                              claimed_instance claim);

} // namespace shell
