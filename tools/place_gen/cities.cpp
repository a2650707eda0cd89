#include "cities.h"

#include <charconv>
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
    const auto *end = population.data() + population.size();
    const auto parsed = std::from_chars(population.data(), end, c.population);
    if (c.name.empty() || c.country.size() != 2 || c.zone.empty() || parsed.ec != std::errc{} ||
        parsed.ptr != end)
      continue;
    cities.push_back(std::move(c));
  }
  return cities;
}

} // namespace place_gen
