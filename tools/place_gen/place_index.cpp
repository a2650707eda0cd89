#include "place_index.h"

#include "country_name.h"
#include "name_fold.h"

#include "script_json.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace place_gen {

namespace {

// In ASCII the engines read the index's megabyte of source at one byte a character.
std::string literal(const nlohmann::json &value) {
  return shell::encode_for_script(value, shell::script_text::ascii);
}

// One lookup is enough because read_tzdata_zi has already followed chains of links; a name that is
// not a link comes back unchanged.
std::string resolved(const tz_source &source, const std::string &zone) {
  const auto link = source.links.find(zone);
  return link == source.links.end() ? zone : link->second;
}

// A city's name with every character above U+00FF, and "%", percent-encoded as UTF-8: the
// engines keep a text that holds any wider character at two bytes for every character, and the
// cities' text is the index's largest by far.
std::string one_byte_name(const std::string &name) {
  static constexpr char k_hex[] = "0123456789ABCDEF";
  std::string out;
  bool wide = false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // A lead byte decides for its whole character: 0xC2 and 0xC3 lead U+0080 to U+00FF.
    if (byte >= 0xC0)
      wide = byte > 0xC3;
    else if (byte < 0x80)
      wide = c == '%';
    if (wide)
      out += {'%', k_hex[byte >> 4], k_hex[byte & 0xF]};
    else
      out += c;
  }
  return out;
}

// Names keep to the characters a line of the index can carry.
bool is_clean(const std::string &text) {
  // Tabs and newlines separate the city fields and lines, so they must not occur in a name. The
  // cast keeps UTF-8 bytes from counting as negative, and so below 0x20, where char is signed.
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

class zone_table {
public:
  void add(const std::string &zone) { m_index.emplace(zone, 0); }
  void number() {
    std::size_t next = 0;
    for (auto &[zone, index] : m_index)
      index = next++;
  }
  std::size_t operator[](const std::string &zone) const { return m_index.at(zone); }
  std::string json() const {
    std::string out = "[";
    for (const auto &[zone, index] : m_index)
      out += (index ? "," : "") + literal(zone);
    return out + "]";
  }

private:
  std::map<std::string, std::size_t> m_index;
};

std::string json_indices(const std::set<std::string> &zones, const zone_table &table) {
  std::set<std::size_t> indices;
  for (const auto &zone : zones)
    indices.insert(table[zone]);
  std::string out = "[";
  for (const auto index : indices)
    out += (out.size() > 1 ? "," : "") + std::to_string(index);
  return out + "]";
}

// The offset (minutes east) the zone writes `name` at: where its rules in force today do, else
// where it last did.
std::optional<int> offset_named(const tz_source &source, const std::string &zone,
                                const std::string &name) {
  if (const auto today = source.abbreviation_at.find(zone); today != source.abbreviation_at.end())
    for (const auto &[minutes, form] : today->second)
      if (form == name)
        return minutes;
  if (const auto eras = source.eras.find(zone); eras != source.eras.end())
    for (auto era = eras->second.rbegin(); era != eras->second.rend(); ++era)
      for (const auto &[minutes, form] : era->forms)
        if (form == name)
          return minutes;
  return std::nullopt;
}

} // namespace

std::string write_zone_links(const tz_source &source) {
  std::string out = "export default {";
  bool first = true;
  for (const auto &[name, target] : source.links) {
    out += (first ? "\n" : ",\n") + literal(name) + ":" +
           literal(target);
    first = false;
  }
  return out + "\n};\n";
}

std::string write_zone_abbreviations(const tz_source &source) {
  std::string out = "export default {";
  bool first = true;
  for (const auto &[zone, eras] : source.eras) {
    std::string list;
    for (const auto &era : eras) {
      std::string one = era.from ? std::to_string(*era.from) : "null";
      for (const auto &[minutes, form] : era.forms)
        one += "," + std::to_string(minutes) + "," + literal(form);
      list += (list.empty() ? "[" : ",[") + one + "]";
    }
    out += (first ? "\n" : ",\n") + literal(zone) + ":[" + list + "]";
    first = false;
  }
  out += "\n};\n";
  // The edition the page's place data was built from, for a page that cannot ask the host.
  return out + "export const edition = " + literal(source.edition) + ";\n";
}

std::string write_place_index(const tz_source &source, std::vector<city> cities,
                              const country_aliases &aliases) {
  // A country keeps the spellings its tables give (Europe/Bratislava for Slovakia, not the
  // Europe/Prague it links to), so the page can show each country's own rows.
  std::map<std::string, std::set<std::string>> countries = source.country_zones;
  std::map<std::string, std::set<std::string>> abbreviations;
  for (const auto &[zone, names] : source.abbreviations)
    for (const auto &name : names)
      abbreviations[name].insert(resolved(source, zone));
  std::map<int, std::set<std::string>> offsets;
  for (const auto &[zone, minutes] : source.offsets)
    for (const auto offset : minutes)
      offsets[offset].insert(resolved(source, zone));

  std::erase_if(cities, [](const city &c) {
    return c.population < k_min_population || !is_clean(c.name) || !is_clean(c.ascii_name);
  });
  for (auto &c : cities)
    c.zone = resolved(source, c.zone);
  std::stable_sort(cities.begin(), cities.end(), [](const city &a, const city &b) {
    return a.population != b.population ? a.population > b.population : a.name < b.name;
  });
  std::set<std::pair<std::string, std::string>> seen;
  std::erase_if(cities, [&seen](const city &c) { return !seen.emplace(c.name, c.zone).second; });
  // A country the tz tables leave out (Kosovo) is served by the zones of its cities.
  for (const auto &c : cities)
    if (!source.country_zones.contains(c.country))
      countries[c.country].insert(c.zone);

  zone_table table;
  for (const auto &[code, zones] : countries)
    for (const auto &zone : zones)
      table.add(zone);
  for (const auto &[name, zones] : abbreviations)
    for (const auto &zone : zones)
      table.add(zone);
  for (const auto &[offset, zones] : offsets)
    for (const auto &zone : zones)
      table.add(zone);
  for (const auto &c : cities)
    table.add(c.zone);
  table.number();

  std::string out = "export default {\n\"zones\":" + table.json() + ",\n\"countries\":[";
  bool first = true;
  for (const auto &[code, zones] : countries) {
    // Shown by its English name, found by that, the tz tables' own and the other names people
    // use, each folded for search as the cities' names are.
    const auto listed = source.country_names.find(code);
    const std::string tables_name = listed == source.country_names.end() ? "" : listed->second;
    std::string name = english_country_name(code);
    if (name.empty())
      name = tables_name.empty() ? code : tables_name;
    std::vector<std::string> keys;
    const auto add_key = [&keys](const std::string &other) {
      const auto key = fold_name(other);
      if (!key.empty() && std::ranges::find(keys, key) == keys.end())
        keys.push_back(key);
    };
    add_key(name);
    add_key(tables_name);
    if (const auto found = aliases.find(code); found != aliases.end())
      std::ranges::for_each(found->second, add_key);
    std::string key_list = "[";
    for (const auto &key : keys)
      key_list += (key_list.size() > 1 ? "," : "") + literal(key);
    out += (first ? "\n[" : ",\n[") + literal(code) + "," + literal(name) + "," +
           json_indices(zones, table) + "," + key_list + "]]";
    first = false;
  }
  // An abbreviation names an offset, and some name several (IST: India, Ireland, Israel): its zones
  // come in the order of the offsets by the people who live on them, then by their own people,
  // each beside the offset it names there.
  std::map<std::string, std::int64_t> people;
  for (const auto &c : cities)
    people[c.zone] += c.population;
  out += "],\n\"abbreviations\":[";
  first = true;
  for (const auto &[name, zones] : abbreviations) {
    std::vector<std::pair<std::string, int>> named;
    std::map<int, std::int64_t> by_offset;
    for (const auto &zone : zones)
      if (const auto minutes = offset_named(source, zone, name)) {
        named.emplace_back(zone, *minutes);
        by_offset[*minutes] += people[zone];
      }
    std::stable_sort(named.begin(), named.end(), [&](const auto &a, const auto &b) {
      if (a.second != b.second && by_offset[a.second] != by_offset[b.second])
        return by_offset[a.second] > by_offset[b.second];
      if (a.second != b.second)
        return a.second < b.second;
      return people[a.first] > people[b.first];
    });
    std::string numbers = "[";
    std::string minutes = "[";
    for (const auto &[zone, offset] : named) {
      numbers += (numbers.size() > 1 ? "," : "") + std::to_string(table[zone]);
      minutes += (minutes.size() > 1 ? "," : "") + std::to_string(offset);
    }
    if (named.empty())
      continue;
    out += (first ? "\n[" : ",\n[") + literal(name) + "," + numbers + "]," + minutes + "]]";
    first = false;
  }
  out += "],\n\"offsets\":[";
  first = true;
  for (const auto &[offset, zones] : offsets) {
    out +=
        (first ? "\n[" : ",\n[") + std::to_string(offset) + "," + json_indices(zones, table) + "]";
    first = false;
  }
  // One line a city: name, country and zone number. Beside them, line for line, each city's name
  // folded for search and, when it folds otherwise, its ASCII name folded, tab-separated, after a
  // line end as the page searches them: folding here spares the page a pass over every name.
  std::string lines;
  std::string keys = "\n";
  for (const auto &c : cities) {
    lines += one_byte_name(c.name) + '\t' + c.country + '\t' + std::to_string(table[c.zone]) + '\n';
    const auto key = fold_name(c.name);
    keys += key;
    if (!c.ascii_name.empty() && c.ascii_name != c.name)
      if (const auto ascii_key = fold_name(c.ascii_name); ascii_key != key)
        keys += '\t' + ascii_key;
    keys += '\n';
  }
  out += "],\n\"cities\":" + literal(lines) +
         ",\n\"cityKeys\":" + literal(keys) + "\n};\n";
  return out;
}

} // namespace place_gen
