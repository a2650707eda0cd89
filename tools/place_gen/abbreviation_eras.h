#pragma once

#include <tzif.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace place_gen {

// A stretch of a zone's history over which each offset it uses is written one way: from `from`
// (seconds since 1970; none for the zone's beginning) until the next era, the zone's clock at
// `forms`' offset (minutes east) is called by that form. A form that people do not type ("-03",
// "+0530") is kept as "", so that an abbreviation never reaches back over years it was not used.
struct abbreviation_era {
  std::optional<std::int64_t> from;
  std::map<int, std::string> forms;

  bool operator==(const abbreviation_era &) const = default;
};

// The eras of a compiled zone, its transitions and then its footer's rule, as zdump shows them.
std::vector<abbreviation_era> abbreviation_eras(const zoneinfo_gen::tzif_zone &zone);

// Abbreviations people type: letters only (ChST keeps its case), never numeric forms like +0530.
bool is_typed_abbreviation(const std::string &text);

} // namespace place_gen
