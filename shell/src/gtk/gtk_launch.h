#pragma once

#include "gtk_data_folders.h"
#include "gtk_single_instance.h"
#include "shell/launch.h"

namespace shell {

struct instance_claim {
  gtk::instance_guard guard;
  // The data folder as it was checked before the claim, which the window then uses: read again by
  // its name, it could be another folder by now.
  std::optional<gtk::data_folders> folders;
};

} // namespace shell
