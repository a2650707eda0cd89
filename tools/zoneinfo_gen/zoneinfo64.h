#pragma once

#include "resource.h"

#include <shell/result.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zoneinfo_gen {

// What became of ICU's zones: how many now follow the system's files, and why the others kept
// ICU's own data.
struct conversion_report {
  int converted = 0;
  int links = 0;
  std::vector<std::string> unlinked; // links whose own file differs from their target's
  std::vector<std::string> without_file;
  std::vector<std::string> failed; // "<zone>: <reason>"
  std::vector<std::string> added;  // zones of the system's database that ICU's list lacked
};

// ICU's zoneinfo64 bundle with every zone that has a file below `zoneinfo_dir` rebuilt from it.
// ICU's zones, their order and regions stay ICU's, and so do the links, except for a link whose
// own file has come to differ from its target's since 1970: it gets its own data. Zones without a
// readable, convertible file keep ICU's data. Zones of the folder's tzdata.zi that ICU lacks are
// added to the list in its order, with the region zone.tab gives them.
shell::result<resource> rebuild_zoneinfo64(const resource &icu,
                                           const std::filesystem::path &zoneinfo_dir,
                                           const std::string &version, conversion_report &report);

// The tz database version of a zoneinfo folder ("2025b"), from the first line of its tzdata.zi.
shell::result<std::string> read_tz_version(const std::filesystem::path &zoneinfo_dir);

} // namespace zoneinfo_gen
