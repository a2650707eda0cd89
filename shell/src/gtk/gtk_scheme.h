#pragma once

#include "gtk_runtime.h"

namespace shell::gtk {

// Serves the asset table under the page origin and marks the scheme secure and CORS-enabled.
void register_page_scheme(app_runtime &runtime);

} // namespace shell::gtk
