/*
 * Fills one tz_source from zic's compact text, the compiled zone files and two tab-separated
 * country tables. read_tzdata_zi first gathers rules, links and zones from the whole stream and
 * only then works out offsets and abbreviations, since a zone may name rules that come later.
 * read_zone_files takes its zones from the offsets this leaves behind, so it has to run
 * afterwards. The two table readers touch only the country maps and depend on neither.
 */
#include "tz_source.h"

#include "abbreviation_eras.h"

#include <tz_edition.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string_view>
#include <vector>

namespace place_gen {

namespace {

// Stands for "max" as a rule's last year, and for the release year until a version line is read;
// without one, only rules that run to "max" count as current.
constexpr int k_max_year = 1 << 30;
// Links point at zones, but a chain of links is followed this far at most.
constexpr int k_max_link_steps = 16;

// A default rule stands for plain standard time: nothing saved and no letters.
struct rule {
  int from = 0;
  int to = 0;
  int save_minutes = 0;
  std::string letters;
};

std::vector<std::string> fields_of(const std::string &line) {
  std::istringstream in(line);
  std::vector<std::string> fields;
  for (std::string field; in >> field;)
    fields.push_back(field);
  return fields;
}

// Text that does not start with a digit gives the fallback. Reading stops once the value has
// passed 100000, which keeps the int from overflowing and the year below k_max_year.
int year_of(const std::string &text, int fallback) {
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front())))
    return fallback;
  int year = 0;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c)) || year > 100000)
      break;
    year = year * 10 + (c - '0');
  }
  return year;
}

// With from 2007, "o" gives 2007; a word starting with "ma" gives k_max_year.
int to_year(const std::string &text, int from) {
  if (text == "o" || text == "only")
    return from;
  if (text.rfind("ma", 0) == 0)
    return k_max_year;
  return year_of(text, from);
}

// "5:30", "-3:30", "1", "0:20:30", with an optional letter suffix (1d, 0s): minutes, seconds cut.
int minutes_of(std::string_view text) {
  // The sign is put back on the total, so "-3:30" gives -(180 + 30) = -210, not -150.
  const bool negative = !text.empty() && text.front() == '-';
  if (negative)
    text.remove_prefix(1);
  int hours = 0;
  int minutes = 0;
  // Digits go to the hours until a colon turns this to the minutes. A digit after a field has
  // reached 10000 ends the reading, so the total fits an int.
  int *field = &hours;
  for (const char c : text) {
    if (c == ':') {
      // A second colon starts the seconds: "0:20:30" stops here and gives 20.
      if (field == &minutes)
        break;
      field = &minutes;
    } else if (std::isdigit(static_cast<unsigned char>(c)) && *field < 10000) {
      *field = *field * 10 + (c - '0');
    } else {
      break;
    }
  }
  const int total = hours * 60 + minutes;
  return negative ? -total : total;
}

// Tells a fixed saving ("1:00", "-1") from a rule name or a lone "-": the first character other
// than '-' must be a digit.
bool is_amount(const std::string &text) {
  const auto first = text.find_first_not_of('-');
  return first != std::string::npos && std::isdigit(static_cast<unsigned char>(text[first]));
}

// The rules in force today: those running to the end of time, or to this tz release's year and
// beyond; failing that (a country that stopped changing its clocks), the standard-time rules of
// its last year.
std::vector<rule> current_rules(const std::vector<rule> &rules, int release_year) {
  std::vector<rule> current;
  for (const auto &r : rules)
    if (r.to >= release_year)
      current.push_back(r);
  if (!current.empty() || rules.empty())
    return current;
  int last = 0;
  for (const auto &r : rules)
    last = std::max(last, r.to);
  // Where the last rules all end in 2016, one saving 60 and one saving 0, only the second is kept
  // and the zone stays on standard time.
  for (const auto &r : rules)
    if (r.to == last && r.save_minutes == 0)
      current.push_back(r);
  // A last year with nothing but saving rules has no standard one to prefer, so its rules are
  // taken as they are.
  if (current.empty())
    for (const auto &r : rules)
      if (r.to == last)
        current.push_back(r);
  return current;
}

struct zone_line {
  std::string name;
  std::string standard_offset;
  std::string rules;
  std::string format;
};

// Adds each current rule's saving to the zone's standard offset: -8:00 with savings of 0 and 60
// gives -480 and -420.
void add_zone(const zone_line &zone, const std::map<std::string, std::vector<rule>> &rules,
              int release_year, tz_source &source) {
  const int standard = minutes_of(zone.standard_offset);
  std::vector<rule> current;
  if (is_amount(zone.rules)) {
    current.push_back({0, 0, minutes_of(zone.rules), ""});
  } else if (const auto named = rules.find(zone.rules); named != rules.end()) {
    current = current_rules(named->second, release_year);
  }
  // A "-" or a name without rules still means standard time. Each zone thus gets at least one
  // offset, and read_zone_files finds it by that.
  if (current.empty())
    current.push_back({});
  for (const auto &r : current)
    source.offsets[zone.name].insert(standard + r.save_minutes);

  // Each form with the offset it is written at; a form in the zone's plain FORMAT is written at
  // every offset the zone's rules give.
  std::vector<std::pair<std::string, int>> forms;
  const auto slash = zone.format.find('/');
  // %z writes the offset as digits, so there is no abbreviation to keep. The offsets are stored
  // before this return and stay.
  if (zone.format.find("%z") != std::string::npos) {
    return;
  } else if (slash != std::string::npos) {
    // zic writes the part before the slash where no time is saved, the part after where it is.
    // Both forms are typed, even where the rules in force no longer save time.
    for (const auto &form : {zone.format.substr(0, slash), zone.format.substr(slash + 1)})
      if (is_typed_abbreviation(form))
        source.abbreviations[zone.name].insert(form);
    for (const auto &r : current)
      forms.emplace_back(r.save_minutes == 0 ? zone.format.substr(0, slash)
                                             : zone.format.substr(slash + 1),
                         standard + r.save_minutes);
  } else if (const auto at = zone.format.find("%s"); at != std::string::npos) {
    // "P%sT" with the letters S and D gives PST and PDT; with empty letters the %s just drops out.
    for (const auto &r : current)
      forms.emplace_back(zone.format.substr(0, at) + r.letters + zone.format.substr(at + 2),
                         standard + r.save_minutes);
  } else {
    for (const auto &r : current)
      forms.emplace_back(zone.format, standard + r.save_minutes);
  }
  for (const auto &[form, minutes] : forms)
    if (is_typed_abbreviation(form)) {
      source.abbreviations[zone.name].insert(form);
      // emplace keeps the first form at an offset, so of two current rules with the same saving
      // the one read earlier wins.
      source.abbreviation_at[zone.name].emplace(minutes, form);
    }
}

} // namespace

void read_tzdata_zi(std::istream &in, tz_source &source) {
  std::map<std::string, std::vector<rule>> rules;
  std::vector<zone_line> zones;
  int release_year = k_max_year;
  std::map<std::string, std::string> direct_links;

  for (std::string line; std::getline(in, line);) {
    // The version line starts with '#', so it has to be tried before the comment test below would
    // skip it.
    if (const auto edition = tz_edition::from_version_line(line)) {
      release_year = edition->year;
      source.edition = edition->text();
      continue;
    }
    const auto fields = fields_of(line);
    if (fields.empty() || fields[0].front() == '#')
      continue;
    // Field 1 is the rule's name, 2 and 3 its years, 8 the saving and 9 the letters, where "-"
    // means none.
    if (fields[0] == "R" && fields.size() >= 10) {
      rule r;
      r.from = year_of(fields[2], 0);
      r.to = to_year(fields[3], r.from);
      r.save_minutes = minutes_of(fields[8]);
      r.letters = fields[9] == "-" ? "" : fields[9];
      rules[fields[1]].push_back(r);
    } else if (fields[0] == "L" && fields.size() >= 3) {
      // Keyed by the link's own name, which comes after its target on the line.
      direct_links[fields[2]] = fields[1];
    } else if (fields[0] == "Z" && fields.size() >= 5) {
      zones.push_back({fields[1], fields[2], fields[3], fields[4]});
    } else if (!zones.empty() && fields.size() >= 3 && fields[0] != "R" && fields[0] != "L" &&
               fields[0] != "Z") {
      // A continuation line: the last one read for a zone is the one in force today.
      zones.back().standard_offset = fields[0];
      zones.back().rules = fields[1];
      zones.back().format = fields[2];
    }
  }

  // A zone holds its last continuation line only once the whole stream has been read.
  for (const auto &zone : zones)
    add_zone(zone, rules, release_year, source);

  for (const auto &[name, target] : direct_links) {
    std::string end = target;
    for (int step = 0; step < k_max_link_steps; ++step) {
      // With links A to B and B to C, A ends at C. The walk stops at a name that is no link, or
      // before it would come back to where it began; the step limit ends other loops.
      const auto next = direct_links.find(end);
      if (next == direct_links.end() || next->second == name)
        break;
      end = next->second;
    }
    source.links[name] = end;
  }
}

std::vector<std::string> read_zone_files(const std::filesystem::path &zoneinfo, tz_source &source) {
  std::vector<std::string> failed;
  for (const auto &[zone, offsets] : source.offsets) {
    const auto file = zoneinfo_gen::read_tzif(zoneinfo / zone);
    if (!file) {
      // One unreadable file does not stop the others; the zone keeps its offsets and gets no eras.
      failed.push_back(zone + ": " + file.failure().message);
      continue;
    }
    auto eras = abbreviation_eras(file.value());
    // A zone that never had a typed abbreviation goes by its offsets alone.
    const bool typed = std::ranges::any_of(eras, [](const abbreviation_era &era) {
      return std::ranges::any_of(era.forms, [](const auto &form) { return !form.second.empty(); });
    });
    if (typed)
      source.eras[zone] = std::move(eras);
  }
  return failed;
}

void read_zone_tab(std::istream &in, tz_source &source) {
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.front() == '#')
      continue;
    std::istringstream fields(line);
    std::string codes;
    std::string coordinates;
    std::string zone;
    if (!std::getline(fields, codes, '\t') || !std::getline(fields, coordinates, '\t') ||
        !std::getline(fields, zone, '\t') || zone.empty())
      continue;
    // A row whose first column is "CA,US" adds its zone to both countries.
    std::istringstream each(codes);
    for (std::string code; std::getline(each, code, ',');)
      if (code.size() == 2)
        source.country_zones[code].insert(zone);
  }
}

void read_iso3166_tab(std::istream &in, tz_source &source) {
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.front() == '#')
      continue;
    const auto tab = line.find('\t');
    // A line without a tab gives npos, which is not 2 either, so this drops it along with codes of
    // another length and empty names.
    if (tab != 2 || tab + 1 >= line.size())
      continue;
    auto name = line.substr(tab + 1);
    while (!name.empty() && (name.back() == '\r' || name.back() == ' '))
      name.pop_back();
    source.country_names[line.substr(0, 2)] = name;
  }
}

} // namespace place_gen
