#pragma once

#include "shell/asset_provider.h"

#include <span>

namespace horalo {

// The page's files as Brotli streams, sorted by key; generated from page/ at build time.
std::span<const shell::asset_entry> page_assets() noexcept;

} // namespace horalo
