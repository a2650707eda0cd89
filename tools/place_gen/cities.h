#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace place_gen {

// One populated place of the city list, named as people usually write it in English.
struct city {
  std::string name;
  // The same name in plain ASCII letters (Zurich for Zürich), as the list gives it.
  std::string ascii_name;
  std::string country;
  std::int64_t population = 0;
  std::string zone;
};

// Reads the city list: one place a line, tab-separated name, ASCII name, country code,
// population and zone. Lines that do not have all five are skipped.
std::vector<city> read_cities(std::istream &in);

// A city the list keeps under its local name, with the name English speakers use for it.
struct english_name {
  std::string local_name;
  std::string country;
  std::string name;
};

// Reads the hand-kept English names: one a line, tab-separated local name, country code and
// English name. Lines starting with '#' and lines that do not have all three are skipped.
std::vector<english_name> read_english_names(std::istream &in);

// Gives each named city its English name as a place of its own, with the same country, population
// and zone, so either name finds it. A name goes to the most populous city of that local name in
// that country. Returns the names that found no such city.
std::vector<english_name> add_english_names(std::vector<city> &cities,
                                            const std::vector<english_name> &names);

// Each country's two-letter code to the other names people call it by (USA, Holland).
using country_aliases = std::map<std::string, std::vector<std::string>>;

// Reads the hand-kept country names: one a line, tab-separated country code and another name of
// that country. Lines starting with '#' and lines without both are skipped.
country_aliases read_country_aliases(std::istream &in);

} // namespace place_gen
