#pragma once

#include <istream>
#include <map>
#include <set>
#include <string>

namespace place_gen {

// What the tz database says about its zones, beyond their rules.
struct tz_source {
  // The database's edition, "2025b", or "" where tzdata.zi names none.
  std::string edition;
  // Every link name to the zone it finally names (chains of links followed to their end).
  std::map<std::string, std::string> links;
  // Each zone's abbreviations in use today, standard and summer forms (PST, PDT).
  std::map<std::string, std::set<std::string>> abbreviations;
  // The same by the offset from UTC (minutes east) each is written at: PST at -480, PDT at -420.
  std::map<std::string, std::map<int, std::string>> abbreviation_at;
  // Each zone's offsets from UTC in use today, standard and summer, in minutes east.
  std::map<std::string, std::set<int>> offsets;
  // Each country's two-letter code to the zones that serve it.
  std::map<std::string, std::set<std::string>> country_zones;
  // Each country's two-letter code to its English name.
  std::map<std::string, std::string> country_names;
};

// Reads tzdata.zi (zic's compact input): links and the zones' current abbreviations.
void read_tzdata_zi(std::istream &in, tz_source &source);
// Reads zone1970.tab or zone.tab: countries (one code or several, comma-separated) per zone.
void read_zone_tab(std::istream &in, tz_source &source);
// Reads iso3166.tab: country codes and names.
void read_iso3166_tab(std::istream &in, tz_source &source);

} // namespace place_gen
