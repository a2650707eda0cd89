#pragma once

#include <cstdint>
#include <istream>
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

} // namespace place_gen
