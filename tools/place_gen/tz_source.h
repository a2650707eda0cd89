#pragma once

#include "abbreviation_eras.h"

#include <filesystem>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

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
  // Each zone's abbreviations over time, from its compiled file.
  std::map<std::string, std::vector<abbreviation_era>> eras;
  // Each zone's offsets from UTC in use today, standard and summer, in minutes east.
  std::map<std::string, std::set<int>> offsets;
  // Each country's two-letter code to the zones that serve it.
  std::map<std::string, std::set<std::string>> country_zones;
  // Each country's two-letter code to its English name.
  std::map<std::string, std::string> country_names;
};

// Reads tzdata.zi (zic's compact input): links and the zones' current abbreviations.
void read_tzdata_zi(std::istream &in, tz_source &source);
// Reads the compiled file of every zone read from tzdata.zi below `zoneinfo`: the abbreviations
// over time. Gives the zones whose file could not be read.
std::vector<std::string> read_zone_files(const std::filesystem::path &zoneinfo, tz_source &source);
// Reads zone1970.tab or zone.tab: countries (one code or several, comma-separated) per zone.
void read_zone_tab(std::istream &in, tz_source &source);
// Reads iso3166.tab: country codes and names.
void read_iso3166_tab(std::istream &in, tz_source &source);

} // namespace place_gen
