#pragma once

#include "data_folders.h"
#include "shell/launch.h"
#include "single_instance.h"

#include <optional>

namespace shell {

struct instance_claim {
  instance_guard guard;
  // The data folder as it was checked before the claim, which the window then uses: read again by
  // its name, it could be another folder by now.
  std::optional<data_folders> folders;
};

} // namespace shell
