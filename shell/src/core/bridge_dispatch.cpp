#include "bridge_dispatch.h"

#include <exception>
#include <string>

namespace shell {
namespace {

std::string not_supported_error(std::string_view operation) {
  return std::string(operation) + " is not supported on this platform";
}

void run_module_operation(const bridge_request &request, const call_site &site,
                          const bridge_targets &targets, responder &reply) {
  const std::string_view qualified = std::string_view(request.op).substr(k_module_prefix.size());
  const auto dot = qualified.find('.');
  if (dot == std::string_view::npos) {
    reply.reject(not_supported_error(request.op));
    return;
  }
  const module_call call{qualified.substr(dot + 1), request.args, site, targets.permissions};
  if (!targets.modules(qualified.substr(0, dot), call, reply))
    reply.reject(not_supported_error(request.op));
}

} // namespace

void dispatch_bridge_call(const bridge_request &request, const call_site &site,
                          const bridge_targets &targets, responder &reply) {
  try {
    if (auto refusal = targets.permissions.check(request.op, site)) {
      reply.reject(std::move(*refusal));
      return;
    }
    if (std::string_view(request.op).starts_with(k_module_prefix)) {
      run_module_operation(request, site, targets, reply);
      return;
    }
    if (!targets.commands(request.op, request.args, reply))
      reply.reject(command_not_found_error(request.op));
  } catch (const std::exception &failure) {
    reply.reject(std::string("the call failed: ") + failure.what());
  }
}

} // namespace shell
