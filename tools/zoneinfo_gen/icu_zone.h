#pragma once

#include "icu_rule.h"
#include "tzif.h"

#include <shell/result.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace zoneinfo_gen {

// ICU keeps the raw offset and the daylight saving apart; a zone file keeps only their sum.
struct icu_offset {
  std::int32_t raw = 0;
  std::int32_t dst = 0;

  bool operator==(const icu_offset &) const = default;
};

// One zone of zoneinfo64's "Zones" table: transitions (seconds) with a type each, the types
// (type 0 rules before the first transition), and the rule that takes over at 00:00 UTC on
// 1 January of `final_year`.
struct icu_zone {
  std::vector<std::int64_t> transitions;
  std::vector<std::uint8_t> type_map;
  std::vector<icu_offset> types;
  std::optional<icu_final_rule> final_rule;
  std::int32_t final_year = 0;
};

shell::result<icu_zone> to_icu_zone(const tzif_zone &zone);

} // namespace zoneinfo_gen
