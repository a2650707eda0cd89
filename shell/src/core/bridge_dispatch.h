#pragma once

#include "bridge_message.h"
#include "shell/call_site.h"
#include "shell/commands.h"
#include "shell/permissions.h"
#include "shell/plugin.h"
#include "shell/responder.h"

#include <functional>
#include <string_view>

namespace shell {

// Runs a module operation ("window", "opener", ...); false when no module of that name knows it.
using module_router =
    std::function<bool(std::string_view module, const module_call &call, responder &reply)>;

struct bridge_targets {
  const permission_authority &permissions;
  const command_handler &commands;
  const module_router &modules;
};

// Checks a parsed call against the permissions and hands it to its module or to the
// application's commands. Every path answers the responder.
void dispatch_bridge_call(const bridge_request &request, const call_site &site,
                          const bridge_targets &targets, responder &reply);

} // namespace shell
