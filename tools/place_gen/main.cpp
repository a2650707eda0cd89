// place_gen <zoneinfo dir> <cities.tsv> <english_names.tsv> <country_names.tsv> <zone_moves.tsv>
//           <output dir>
//
// Writes the page's three generated modules into the output folder: zone_links.js (old zone names
// to today's), zone_abbreviations.js (each zone's abbreviations over time) and place_index.js
// (countries, abbreviations and cities with their zones), from the
// system's tz database and the city list, its English names and the cities the tz database has
// moved since, kept in data/. Fails when the database has split a zone after the list was made and
// the moves do not say which cities it took.

#include "cities.h"
#include "place_index.h"
#include "tz_source.h"
#include "zone_moves.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

int fail(const std::string &message) {
  std::cerr << "place_gen: " << message << "\n";
  return 1;
}

// Written beside the target and renamed over it, so a failed run never leaves half a module.
bool write_text(const fs::path &path, const std::string &text) {
  auto partial = path;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush())
      return false;
  }
  std::error_code ec;
  fs::rename(partial, path, ec);
  return !ec;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 7)
    return fail("usage: place_gen <zoneinfo dir> <cities.tsv> <english_names.tsv> "
                "<country_names.tsv> <zone_moves.tsv> <output dir>");
  const fs::path zoneinfo = argv[1];
  const fs::path output = argv[6];

  place_gen::tz_source source;
  std::ifstream zi(zoneinfo / "tzdata.zi");
  if (!zi)
    return fail("cannot read " + (zoneinfo / "tzdata.zi").string());
  place_gen::read_tzdata_zi(zi, source);
  for (const auto &failure : place_gen::read_zone_files(zoneinfo, source))
    std::cerr << "place_gen: warning: " << failure << "; its abbreviations go by offset alone\n";
  for (const char *tab : {"zone1970.tab", "zone.tab"}) {
    std::ifstream in(zoneinfo / tab);
    if (!in)
      return fail("cannot read " + (zoneinfo / tab).string());
    place_gen::read_zone_tab(in, source);
  }
  std::ifstream iso(zoneinfo / "iso3166.tab");
  if (!iso)
    return fail("cannot read " + (zoneinfo / "iso3166.tab").string());
  place_gen::read_iso3166_tab(iso, source);

  std::ifstream city_list(argv[2]);
  if (!city_list)
    return fail(std::string("cannot read ") + argv[2]);
  auto cities = place_gen::read_cities(city_list);
  if (source.links.empty() || source.country_zones.empty() || cities.empty())
    return fail("the tz database or the city list is empty");
  std::ifstream moves_file(argv[5]);
  if (!moves_file)
    return fail(std::string("cannot read ") + argv[5]);
  const auto moves = place_gen::read_zone_moves(moves_file);
  if (moves.list_made == 0)
    return fail(std::string("no \"list made\" day in ") + argv[5]);
  // A city whose zone is older than a split of the database would read its old zone's clock.
  const auto unsettled = place_gen::unsettled_splits(
      place_gen::splits_after(zoneinfo, source.country_zones, moves.list_made), moves);
  for (const auto &split : unsettled)
    std::cerr << "place_gen: " << split.to << " and " << split.from
              << " part after the city list was made; say in " << argv[5]
              << " which cities the newer one took\n";
  if (!unsettled.empty())
    return fail("the city list's zones are older than splits of the tz database");
  // An older database than the moves were written for keeps its cities where it has them.
  auto known_moves = moves;
  std::erase_if(known_moves.moves, [&source](const place_gen::zone_move &m) {
    return !source.offsets.contains(m.to) && !source.links.contains(m.to);
  });
  const auto unmoved = place_gen::apply_zone_moves(cities, known_moves);
  for (const auto &m : unmoved)
    std::cerr << "place_gen: no city " << m.city << " in " << m.country << " on " << m.from
              << " to move to " << m.to << "\n";
  if (!unmoved.empty())
    return fail(std::string("moves without their city in ") + argv[5]);
  std::ifstream english(argv[3]);
  if (!english)
    return fail(std::string("cannot read ") + argv[3]);
  // A hand-kept name that finds no city is a slip in the list, not something to ship quietly.
  const auto unmatched =
      place_gen::add_english_names(cities, place_gen::read_english_names(english));
  for (const auto &n : unmatched)
    std::cerr << "place_gen: no city " << n.local_name << " in " << n.country << " for " << n.name
              << "\n";
  if (!unmatched.empty())
    return fail(std::string("English names without their city in ") + argv[3]);

  std::ifstream country_names(argv[4]);
  if (!country_names)
    return fail(std::string("cannot read ") + argv[4]);
  const auto aliases = place_gen::read_country_aliases(country_names);

  std::error_code ec;
  fs::create_directories(output, ec);
  if (!write_text(output / "zone_links.js", place_gen::write_zone_links(source)) ||
      !write_text(output / "zone_abbreviations.js", place_gen::write_zone_abbreviations(source)) ||
      !write_text(output / "place_index.js",
                  place_gen::write_place_index(source, std::move(cities), aliases)))
    return fail("cannot write into " + output.string());
  return 0;
}
