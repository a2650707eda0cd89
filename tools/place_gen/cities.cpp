/*
 * Reads the tab-separated city, English name and country alias lists, dropping lines that do not
 * parse, and merges the English names into the cities. The merge needs the city list read first,
 * since it copies an existing city for each name and reports the names it could not place.
 */
#include "cities.h"

#include <charconv>
#include <iterator>
#include <sstream>

namespace place_gen {

std::vector<city> read_cities(std::istream &in) {
  std::vector<city> cities;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    std::istringstream fields(line);
    city c;
    std::string population;
    if (!std::getline(fields, c.name, '\t') || !std::getline(fields, c.ascii_name, '\t') ||
        !std::getline(fields, c.country, '\t') || !std::getline(fields, population, '\t') ||
        !std::getline(fields, c.zone, '\t'))
      continue;
    // The whole field must be a number: "12a" stops before the end and is skipped, as are an empty
    // field and a value too large for the type.
    const auto *end = population.data() + population.size();
    const auto parsed = std::from_chars(population.data(), end, c.population);
    if (c.name.empty() || c.country.size() != 2 || c.zone.empty() || parsed.ec != std::errc{} ||
        parsed.ptr != end)
      continue;
    cities.push_back(std::move(c));
  }
  return cities;
}

std::vector<english_name> read_english_names(std::istream &in) {
  std::vector<english_name> names;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.starts_with('#'))
      continue;
    std::istringstream fields(line);
    english_name n;
    if (!std::getline(fields, n.local_name, '\t') || !std::getline(fields, n.country, '\t') ||
        !std::getline(fields, n.name, '\t'))
      continue;
    if (n.local_name.empty() || n.country.size() != 2 || n.name.empty())
      continue;
    names.push_back(std::move(n));
  }
  return names;
}

std::vector<english_name> add_english_names(std::vector<city> &cities,
                                            const std::vector<english_name> &names) {
  std::vector<english_name> unmatched;
  // New entries wait here until the loop ends, so best is not invalidated by growth of cities and
  // an added English name cannot serve as the local name of a later one.
  std::vector<city> added;
  for (const auto &n : names) {
    // The strict comparison keeps the earlier city on a tie; with populations 900 and 5000 under
    // one name and country, the second wins.
    const city *best = nullptr;
    for (const auto &c : cities) {
      if (c.name == n.local_name && c.country == n.country &&
          (!best || c.population > best->population))
        best = &c;
    }
    if (!best) {
      unmatched.push_back(n);
      continue;
    }
    city english = *best;
    english.name = n.name;
    english.ascii_name = n.name;
    added.push_back(std::move(english));
  }
  cities.insert(cities.end(), std::make_move_iterator(added.begin()),
                std::make_move_iterator(added.end()));
  return unmatched;
}

country_aliases read_country_aliases(std::istream &in) {
  country_aliases aliases;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.starts_with('#'))
      continue;
    const auto tab = line.find('\t');
    // The code must be two characters, so the tab sits at index 2. This also rejects a line
    // without a tab, where find returns npos, and one with nothing after it.
    if (tab != 2 || tab + 1 >= line.size())
      continue;
    // Repeated codes add to one list, in the order of the lines.
    aliases[line.substr(0, 2)].push_back(line.substr(tab + 1));
  }
  return aliases;
}

} // namespace place_gen
