#include "provider.h"

#include "page_assets.h"
#include "search_scripts.h"
#include "zone_rules.h"

#include <cstdio>

#include <malloc.h>
#include <sys/mman.h>

#include <unistd.h>

namespace horalo::search {

// The page's shared modules live under /core/ in the asset table and import each other by file
// name, so each one is loaded under its name alone.
std::vector<module_source> provider_modules() {
  static constexpr const char *k_page_modules[] = {
      "zone_time.js",  "zone_links.js",   "zone_names.js",   "place_index.js",   "place_finder.js",
      "time_parse.js", "clock_format.js", "input_limits.js", "query_grammar.js", "conversion.js"};
  const shell::asset_provider assets(page_assets());
  std::vector<module_source> modules;
  for (const char *name : k_page_modules) {
    const auto bytes = assets.get(std::string("/core/") + name);
    if (!bytes)
      return {};
    modules.emplace_back(name, std::string(bytes->begin(), bytes->end()));
  }
  modules.emplace_back("answers.js", std::string(scripts::answers_js));
  return modules;
}

namespace {

// The table's compressed streams are read once, at load; the pages of the executable that hold
// them go back to the page cache rather than stay mapped through the idle minute. They are never
// written, so a later read would only map them again.
void release_streams(std::span<const shell::asset_entry> entries) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  for (const auto &entry : entries) {
    const auto begin = reinterpret_cast<std::uintptr_t>(entry.stored.data());
    const auto start = (begin + page - 1) & ~(page - 1);
    const auto end = (begin + entry.stored.size()) & ~(page - 1);
    if (end > start)
      madvise(reinterpret_cast<void *>(start), end - start, MADV_DONTNEED);
  }
}

} // namespace

int run_provider(const std::filesystem::path &exe_folder) {
  use_zone_rules_in_process(
      {(exe_folder / HORALO_ZONE_RULES_FROM_PROVIDER).lexically_normal(), exe_folder / "icu"});
  // Installed in libexec/horalo beside bin; in the build tree beside the host.
  auto horalo = (exe_folder / HORALO_HOST_FROM_PROVIDER).lexically_normal();
  if (access(horalo.c_str(), X_OK) != 0)
    horalo = exe_folder / "horalo";
  search_service service(horalo);
  // The bus and the desktop's clock answer while the modules load, between one module and the next.
  service.follow_desktop();
  const auto dispatch_pending = [] {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  };
  std::string failure = "a page module is missing from the asset table";
  std::unique_ptr<answer_engine> engine;
  if (const auto modules = provider_modules(); !modules.empty())
    engine = answer_engine::load(modules, failure, dispatch_pending);
  // The modules' text, a megabyte of it, and what reading it took are free now; the heap keeps
  // such pages unless asked, and the provider lives on for its idle minute.
  malloc_trim(0);
  release_streams(page_assets());
  if (!engine) {
    std::fprintf(stderr, "horalo-search-provider: cannot load the answers: %s\n", failure.c_str());
    return 101;
  }
  return service.run(std::move(engine));
}

} // namespace horalo::search
