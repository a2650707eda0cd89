#include "app_module.h"
#include "gtk_modules.h"

namespace shell::gtk {

bool run_app_operation(const view_state &view, const module_call &call, responder &reply) {
  return answer_app_operation(view.runtime->context, call.operation, reply);
}

} // namespace shell::gtk
