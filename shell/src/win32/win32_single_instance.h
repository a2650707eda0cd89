#pragma once

#include "shell/result.h"
#include "win32_handles.h"

#include <functional>
#include <string>

namespace shell::win32 {

// The one instance per user and data folder: a named mutex claims it, and a message-only window
// on the claiming thread hears a later start's request to present the running windows. The
// window answers from any message loop of that thread, a message box's included.
struct instance_guard {
  unique_handle mutex;
  unique_window listener;
  std::function<void()> present; // set once there are windows to present
};

// The names the guard's mutex and window go by for one identifier and data folder.
std::wstring instance_name(const std::string &identifier, const std::wstring &data_folder);

enum class instance_role { claimed, presented };

// Claims the instance into `guard`, or has the running one present its windows. Waits a few
// seconds at most for a running instance that has not made its window yet.
result<instance_role> claim_instance(instance_guard &guard, const std::wstring &name);

} // namespace shell::win32
