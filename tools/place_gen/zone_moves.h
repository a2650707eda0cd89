#pragma once

#include "cities.h"

#include <cstdint>
#include <filesystem>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace place_gen {

// Cities the tz database has moved to a zone of its own since the city list was made.
struct zone_move {
  std::string country;
  // The city as the list spells it, or "-" where the new zone took no city of the list.
  std::string city;
  std::string from;
  std::string to;
};

struct zone_moves {
  // The day the city list was made, as seconds since 1970.
  std::int64_t list_made = 0;
  std::vector<zone_move> moves;
};

// Reads the hand-kept moves: a line "list made<TAB>YYYY-MM-DD", then one move a line, tab-separated
// country code, city, old zone and new zone. Lines starting with '#' are skipped.
zone_moves read_zone_moves(std::istream &in);

// Puts each listed city in its new zone. Returns the moves that found no such city in its old zone.
std::vector<zone_move> apply_zone_moves(std::vector<city> &cities, const zone_moves &moves);

// A zone the tz database split from another of its country after the city list was made.
struct zone_split {
  std::string from;
  std::string to;
  std::int64_t at = 0;
};

// The splits, from the zones of each country (zone1970.tab's) and their compiled files below
// `zoneinfo`: two zones that agree from 1970 on until a day after the list was made, one of them
// added as the other's region split off. Of such a pair the zone the moves list as the new one is
// the split; a pair the moves do not name gives both ways round, for the moves to settle.
std::vector<zone_split> splits_after(const std::filesystem::path &zoneinfo,
                                     const std::map<std::string, std::set<std::string>> &countries,
                                     std::int64_t since);

// The splits no move names as its new zone: the city list's zones are older than these.
std::vector<zone_split> unsettled_splits(const std::vector<zone_split> &splits,
                                         const zone_moves &moves);

} // namespace place_gen
