#pragma once

#include "cities.h"
#include "tz_source.h"

#include <cstdint>
#include <string>
#include <vector>

namespace place_gen {

// Places of fewer people than this are left out of the index.
constexpr std::int64_t k_min_population = 15000;

// The page's module of old zone names: every link name to the zone it names today.
std::string write_zone_links(const tz_source &source);

// The page's module of zone abbreviations: each zone's eras, each the instant it starts (seconds
// since 1970, null for the first) and its forms by the offset (minutes east) each is written at:
// "America/Vancouver":[...,[null,-480,"PST",-420,"PDT"],[1793523600,-420,"MST"]], and as `edition`
// the tz database edition it was read from.
std::string write_zone_abbreviations(const tz_source &source);

// The page's module of places: zones; countries by their English names with their zones (as the
// tz tables spell them) and every name people use for them folded for search (fold_name); time
// abbreviations with their zones, the offset each names there and the most people's first; offsets
// from UTC (in minutes) in use today with their zones; and cities with
// their country and zone, most populous first, with their names folded for search (fold_name).
// City names carry their characters above U+00FF, and "%", percent-encoded. A name given twice in
// one zone is kept once, for its most populous place.
std::string write_place_index(const tz_source &source, std::vector<city> cities,
                              const country_aliases &aliases = {});

} // namespace place_gen
