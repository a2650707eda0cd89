#pragma once

#include "search_service.h"

#include <filesystem>

namespace horalo::search {

// The modules answers.js runs on, from the page's asset table, in the order they import each
// other, then answers.js itself.
std::vector<module_source> provider_modules();

// Points ICU at Horalo's zone rules, loads the modules and serves until idle; the exit status.
int run_provider(const std::filesystem::path &exe_folder);

} // namespace horalo::search
