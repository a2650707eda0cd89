#include "zoneinfo64.h"

#include "icu_zone.h"
#include "tzif.h"

#include <tz_edition.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <utility>

namespace zoneinfo_gen {
namespace {

// The keys of a zone table as ICU 72 writes them. A table with any other key holds something this
// converter does not understand, so that zone keeps ICU's data.
constexpr std::array<std::string_view, 9> k_zone_keys = {"links",       "trans",       "transPre32",
                                                         "transPost32", "typeOffsets", "typeMap",
                                                         "finalRule",   "finalRaw",    "finalYear"};

resource int_resource(std::int32_t value) {
  resource r;
  r.type = resource::kind::integer;
  r.integer = value;
  return r;
}

resource ints_resource(std::vector<std::int32_t> values) {
  resource r;
  r.type = resource::kind::int_vector;
  r.ints = std::move(values);
  return r;
}

resource string_resource(std::string_view text) {
  resource r;
  r.text.assign(text.begin(), text.end());
  return r;
}

// Zone names are ASCII.
std::u16string to_u16(std::string_view text) { return {text.begin(), text.end()}; }

// Transitions outside 32 bits go into pairs of (high, low) halves, the low half stored as a
// signed integer.
void add_transitions(resource &table, const icu_zone &zone) {
  std::vector<std::int32_t> pre32, trans, post32;
  for (const auto at : zone.transitions) {
    if (at >= INT32_MIN && at <= INT32_MAX) {
      trans.push_back(static_cast<std::int32_t>(at));
      continue;
    }
    auto &pairs = at < 0 ? pre32 : post32;
    pairs.push_back(static_cast<std::int32_t>(at >> 32));
    pairs.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(at & 0xffffffff)));
  }
  if (!pre32.empty())
    table.children.emplace_back("transPre32", ints_resource(std::move(pre32)));
  if (!trans.empty())
    table.children.emplace_back("trans", ints_resource(std::move(trans)));
  if (!post32.empty())
    table.children.emplace_back("transPost32", ints_resource(std::move(post32)));
}

class rule_names {
public:
  explicit rule_names(std::set<std::string> taken) : m_taken(std::move(taken)) {}

  // Zones that share a rule share its entry.
  const std::string &name_for(const icu_rule &rule) {
    auto found = m_names.find(rule);
    if (found != m_names.end())
      return found->second;
    std::string name;
    do
      name = "sys" + std::to_string(m_next++);
    while (m_taken.count(name));
    return m_names.emplace(rule, name).first->second;
  }

  const std::map<icu_rule, std::string> &all() const { return m_names; }

private:
  std::set<std::string> m_taken;
  std::map<icu_rule, std::string> m_names;
  int m_next = 0;
};

resource zone_table(const icu_zone &zone, const resource *icu_links, rule_names &rules) {
  resource table;
  table.type = resource::kind::table;
  if (icu_links)
    table.children.emplace_back("links", *icu_links);
  add_transitions(table, zone);
  std::vector<std::int32_t> offsets;
  for (const auto &type : zone.types) {
    offsets.push_back(type.raw);
    offsets.push_back(type.dst);
  }
  table.children.emplace_back("typeOffsets", ints_resource(std::move(offsets)));
  if (!zone.type_map.empty()) {
    resource map;
    map.type = resource::kind::binary;
    map.bytes = zone.type_map;
    table.children.emplace_back("typeMap", std::move(map));
  }
  if (zone.final_rule) {
    table.children.emplace_back("finalRule",
                                string_resource(rules.name_for(zone.final_rule->rule)));
    table.children.emplace_back("finalRaw", int_resource(zone.final_rule->raw));
    table.children.emplace_back("finalYear", int_resource(zone.final_year));
  }
  return table;
}

bool known_layout(const resource &table) {
  return std::all_of(table.children.begin(), table.children.end(), [](const auto &child) {
    return std::find(k_zone_keys.begin(), k_zone_keys.end(), child.first) != k_zone_keys.end();
  });
}

// ICU's zone names are relative paths; anything else never names a file of the folder.
bool plain_zone_name(const std::string &name) {
  return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos;
}

// The periods of a zone from `since` on: its state then and every change after.
std::vector<std::pair<std::int64_t, tzif_type>> periods_since(const tzif_zone &zone,
                                                              std::int64_t since) {
  std::vector<std::pair<std::int64_t, tzif_type>> out{{since, zone.types[0]}};
  for (const auto &t : zone.transitions) {
    const auto type = zone.types[t.type];
    if (t.at <= since)
      out.front().second = type;
    else if (type != out.back().second)
      out.emplace_back(t.at, type);
  }
  return out;
}

// The tz database folds zones that agree since 1970 into links; ICU does the same with its own,
// older data. A link whose file has since come to differ from its target's needs data of its own.
bool same_since_1970(const tzif_zone &a, const tzif_zone &b) {
  return a.footer == b.footer && periods_since(a, 0) == periods_since(b, 0);
}

class converter {
public:
  converter(const resource &icu, const std::filesystem::path &zoneinfo_dir,
            conversion_report &report)
      : m_names(*icu.find("Names")), m_zones(*icu.find("Zones")), m_dir(zoneinfo_dir),
        m_report(report), m_rules(rule_names_of(*icu.find("Rules"))) {}

  void zones() {
    for (std::size_t i = 0; i < m_zones.children.size(); ++i)
      if (m_zones.children[i].second.type == resource::kind::table)
        convert_table(i);
    for (std::size_t i = 0; i < m_zones.children.size(); ++i)
      if (m_zones.children[i].second.type == resource::kind::integer)
        check_link(i);
  }

  resource take_zones() { return std::move(m_zones); }

  // Zones the system's database has and ICU's list lacks (a region split off since ICU's data was
  // made), put into the sorted list with their data, the region of their country and every index
  // after them moved on by one.
  void add_missing(const std::vector<std::pair<std::string, std::string>> &system_zones,
                   resource &names, resource &regions) {
    for (const auto &[zone, region] : system_zones) {
      const auto key = to_u16(zone);
      const auto at = std::lower_bound(names.children.begin(), names.children.end(), key,
                                       [](const auto &entry, const std::u16string &wanted) {
                                         return entry.second.text < wanted;
                                       });
      if (at != names.children.end() && at->second.text == key)
        continue;
      const auto file = file_of(zone);
      if (!file)
        continue;
      const auto converted = convert(*file);
      if (!converted) {
        m_report.failed.push_back(zone + ": " + converted.failure().message);
        continue;
      }
      const auto index = static_cast<std::int32_t>(at - names.children.begin());
      for (auto &[key_text, entry] : m_zones.children) {
        if (entry.type == resource::kind::integer && entry.integer >= index)
          ++entry.integer;
        if (auto *links = entry.find("links"))
          for (auto &link : links->ints)
            if (link >= index)
              ++link;
      }
      names.children.insert(at, {"", string_resource(zone)});
      regions.children.insert(regions.children.begin() + index, {"", string_resource(region)});
      m_zones.children.insert(m_zones.children.begin() + index,
                              {"", zone_table(converted.value(), nullptr, m_rules)});
      m_report.added.push_back(zone);
    }
  }

  resource rules(const resource &icu_rules) const {
    resource out;
    out.type = resource::kind::table;
    for (const auto &[key, rule] : icu_rules.children)
      if (m_kept_rules.count(key))
        out.children.emplace_back(key, rule);
    for (const auto &[rule, key] : m_rules.all())
      out.children.emplace_back(key, ints_resource({rule.begin(), rule.end()}));
    return out;
  }

private:
  static std::set<std::string> rule_names_of(const resource &icu_rules) {
    std::set<std::string> names;
    for (const auto &[key, rule] : icu_rules.children)
      names.insert(key);
    return names;
  }

  std::string name(std::size_t index) const {
    const auto &text = m_names.children[index].second.text;
    return std::string(text.begin(), text.end());
  }

  // The zone's file, if it has one.
  std::optional<std::filesystem::path> file_of(const std::string &zone) const {
    std::error_code ec;
    const auto file = m_dir / zone;
    if (!plain_zone_name(zone) || !std::filesystem::is_regular_file(file, ec))
      return std::nullopt;
    return file;
  }

  void convert_table(std::size_t index) {
    resource &entry = m_zones.children[index].second;
    const auto zone = name(index);
    const auto keep_icu = [&](std::string reason) {
      if (const auto *rule = entry.find("finalRule"))
        m_kept_rules.insert(std::string(rule->text.begin(), rule->text.end()));
      if (!reason.empty())
        m_report.failed.push_back(zone + ": " + reason);
    };
    const auto file = file_of(zone);
    if (!file) {
      m_report.without_file.push_back(zone);
      keep_icu("");
      return;
    }
    if (!known_layout(entry)) {
      keep_icu("ICU's table has keys this converter does not know");
      return;
    }
    const auto converted = convert(*file);
    if (!converted) {
      keep_icu(converted.failure().message);
      return;
    }
    entry = zone_table(converted.value(), entry.find("links"), m_rules);
    ++m_report.converted;
  }

  void check_link(std::size_t index) {
    ++m_report.links;
    const auto &entry = m_zones.children[index].second;
    if (entry.integer < 0 || static_cast<std::size_t>(entry.integer) >= m_zones.children.size())
      return;
    const auto target_index = static_cast<std::size_t>(entry.integer);
    const auto zone = name(index);
    const auto file = file_of(zone);
    const auto target_file = file_of(name(target_index));
    if (!file || !target_file)
      return;
    const auto own = read_tzif(*file);
    const auto target = read_tzif(*target_file);
    if (!own || !target || same_since_1970(own.value(), target.value()))
      return;
    const auto converted = convert(*file);
    if (!converted) {
      m_report.failed.push_back(zone + ": " + converted.failure().message);
      return;
    }
    m_zones.children[index].second = zone_table(converted.value(), nullptr, m_rules);
    if (auto *links = m_zones.children[target_index].second.find("links"))
      std::erase(links->ints, static_cast<std::int32_t>(index));
    m_report.unlinked.push_back(zone);
  }

  static shell::result<icu_zone> convert(const std::filesystem::path &file) {
    const auto tzif = read_tzif(file);
    if (!tzif)
      return tzif.failure();
    return to_icu_zone(tzif.value());
  }

  const resource &m_names;
  resource m_zones;
  std::filesystem::path m_dir;
  conversion_report &m_report;
  rule_names m_rules;
  std::set<std::string> m_kept_rules;
};

// The database's zones (its tzdata.zi's zone lines), each with the region of the first country
// zone.tab gives it, or "001" (the world) where none.
std::vector<std::pair<std::string, std::string>> system_zones(const std::filesystem::path &dir) {
  std::map<std::string, std::string> regions;
  std::ifstream tab(dir / "zone.tab");
  for (std::string line; std::getline(tab, line);) {
    if (line.empty() || line.front() == '#')
      continue;
    const auto first = line.find('\t');
    const auto second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (first != 2 || second == std::string::npos)
      continue;
    const auto end = line.find_first_of("\t\r", second + 1);
    regions.emplace(line.substr(second + 1, end == std::string::npos ? end : end - second - 1),
                    line.substr(0, 2));
  }
  std::vector<std::pair<std::string, std::string>> zones;
  std::ifstream zi(dir / "tzdata.zi");
  for (std::string line; std::getline(zi, line);) {
    if (line.rfind("Z ", 0) != 0)
      continue;
    const auto end = line.find_first_of(" \t", 2);
    const auto zone = line.substr(2, end == std::string::npos ? end : end - 2);
    if (!plain_zone_name(zone) || !std::all_of(zone.begin(), zone.end(), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' ||
                 c == '+';
        }))
      continue;
    const auto region = regions.find(zone);
    zones.emplace_back(zone, region == regions.end() ? "001" : region->second);
  }
  return zones;
}

} // namespace

shell::result<resource> rebuild_zoneinfo64(const resource &icu,
                                           const std::filesystem::path &zoneinfo_dir,
                                           const std::string &version, conversion_report &report) {
  const resource *names = icu.find("Names");
  const resource *icu_zones = icu.find("Zones");
  const resource *icu_rules = icu.find("Rules");
  if (!names || !icu_zones || !icu_rules || !icu.find("TZVersion") ||
      names->children.size() != icu_zones->children.size())
    return shell::error{"ICU's zoneinfo64 lacks its Names, Zones, Rules or TZVersion"};

  const resource *icu_regions = icu.find("Regions");
  if (!icu_regions || icu_regions->children.size() != names->children.size())
    return shell::error{"ICU's zoneinfo64 lacks a region for each zone"};
  converter convert(icu, zoneinfo_dir, report);
  convert.zones();
  resource all_names = *names;
  resource regions = *icu_regions;
  convert.add_missing(system_zones(zoneinfo_dir), all_names, regions);
  auto zones = convert.take_zones();
  resource out;
  out.type = resource::kind::table;
  for (const auto &[key, child] : icu.children) {
    if (key == "Zones")
      out.children.emplace_back(key, std::move(zones));
    else if (key == "Names")
      out.children.emplace_back(key, std::move(all_names));
    else if (key == "Regions")
      out.children.emplace_back(key, std::move(regions));
    else if (key == "Rules")
      out.children.emplace_back(key, convert.rules(*icu_rules));
    else if (key == "TZVersion")
      out.children.emplace_back(key, string_resource(version));
    else
      out.children.emplace_back(key, child);
  }
  return out;
}

shell::result<std::string> read_tz_version(const std::filesystem::path &zoneinfo_dir) {
  const auto edition = tz_edition::read_folder(zoneinfo_dir);
  if (!edition)
    return shell::error{"no tz edition (\"# version <year><letter>\" at the top of tzdata.zi, or "
                        "+VERSION) in " +
                        zoneinfo_dir.string()};
  return edition->text();
}

} // namespace zoneinfo_gen
