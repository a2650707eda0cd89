/*
 * Brings the zones of a city list up to date with the tz database and finds where the list may
 * still lag behind. read_zone_moves parses the hand-kept moves and apply_zone_moves rewrites the
 * matching cities in place. splits_after compares the compiled clocks of zones that share a
 * country and gives late-parting pairs in both directions; unsettled_splits then drops the pairs
 * the moves name and keeps one direction of the rest.
 */
#include "zone_moves.h"

#include <tzif.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <sstream>

namespace place_gen {

namespace {

std::optional<std::int64_t> day_of(const std::string &text) {
  std::tm tm{};
  std::istringstream in(text);
  char dash1 = 0, dash2 = 0;
  in >> tm.tm_year >> dash1 >> tm.tm_mon >> dash2 >> tm.tm_mday;
  if (!in || dash1 != '-' || dash2 != '-' || tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 ||
      tm.tm_mday > 31)
    return std::nullopt;
  // tm counts years from 1900 and months from 0, so 2025-03-01 becomes 125, 2, 1. timegm takes it
  // as midnight UTC, whatever the machine's own time zone.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  return static_cast<std::int64_t>(timegm(&tm));
}

// All three parts must match for two clocks to agree, so a changed abbreviation alone counts as a
// difference.
struct clock_state {
  std::int32_t utoff = 0;
  bool isdst = false;
  std::string designation;

  bool operator==(const clock_state &) const = default;
};

// Finds the first transition later than `at`; the one before it is in force, even when it falls
// exactly on `at`. Before the first transition type 0 applies. The transitions must be in
// ascending order.
clock_state state_at(const zoneinfo_gen::tzif_zone &zone, std::int64_t at) {
  std::size_t type = 0;
  const auto after =
      std::upper_bound(zone.transitions.begin(), zone.transitions.end(), at,
                       [](std::int64_t t, const zoneinfo_gen::tzif_transition &transition) {
                         return t < transition.at;
                       });
  if (after != zone.transitions.begin())
    type = std::prev(after)->type;
  return {zone.types[type].utoff, zone.types[type].isdst,
          type < zone.designations.size() ? zone.designations[type] : std::string()};
}

// The first instant from 1970 on at which the two clocks differ, or none where they never do.
std::optional<std::int64_t> first_difference(const zoneinfo_gen::tzif_zone &a,
                                             const zoneinfo_gen::tzif_zone &b) {
  // A clock changes only at its transitions, so comparing at 0 and at each later transition of
  // either zone is enough.
  std::vector<std::int64_t> instants{0};
  for (const auto *zone : {&a, &b})
    for (const auto &t : zone->transitions)
      if (t.at > 0)
        instants.push_back(t.at);
  std::sort(instants.begin(), instants.end());
  for (const auto at : instants)
    if (!(state_at(a, at) == state_at(b, at)))
      return at;
  // The footers rule the time after the last transition. Where only they differ, the last instant
  // compared stands for the parting, which is 0 if there are no transitions after 1970.
  if (a.footer != b.footer)
    return instants.back();
  return std::nullopt;
}

} // namespace

zone_moves read_zone_moves(std::istream &in) {
  zone_moves out;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.empty() || line.starts_with('#'))
      continue;
    std::vector<std::string> fields;
    std::istringstream each(line);
    for (std::string field; std::getline(each, field, '\t');)
      fields.push_back(field);
    // A day that does not parse leaves list_made as it was. Lines that fit neither shape are
    // dropped without report.
    if (fields.size() == 2 && fields[0] == "list made") {
      if (const auto day = day_of(fields[1]))
        out.list_made = *day;
    } else if (fields.size() == 4 && fields[0].size() == 2 && !fields[1].empty() &&
               !fields[2].empty() && !fields[3].empty()) {
      out.moves.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
  }
  return out;
}

std::vector<zone_move> apply_zone_moves(std::vector<city> &cities, const zone_moves &moves) {
  std::vector<zone_move> unmatched;
  for (const auto &move : moves.moves) {
    // "-" names no city, so such a move is neither applied nor reported as unmatched.
    if (move.city == "-")
      continue;
    bool found = false;
    for (auto &c : cities)
      if (c.country == move.country && c.name == move.city && c.zone == move.from) {
        // The search goes on, so each city with this country, name and old zone moves. A later
        // move can take it onward from its new zone.
        c.zone = move.to;
        found = true;
      }
    if (!found)
      unmatched.push_back(move);
  }
  return unmatched;
}

std::vector<zone_split> splits_after(const std::filesystem::path &zoneinfo,
                                     const std::map<std::string, std::set<std::string>> &countries,
                                     std::int64_t since) {
  // Each file is tried once; an empty entry remembers a failed read.
  std::map<std::string, std::optional<zoneinfo_gen::tzif_zone>> files;
  const auto file_of = [&](const std::string &zone) -> const zoneinfo_gen::tzif_zone * {
    auto [at, added] = files.try_emplace(zone);
    if (added && zone.find("..") == std::string::npos)
      if (auto read = zoneinfo_gen::read_tzif(zoneinfo / zone))
        at->second = std::move(read.value());
    // Entries of a std::map stay in place as others are added, so the first zone's pointer still
    // holds after the second is looked up.
    return at->second ? &*at->second : nullptr;
  };
  std::set<std::pair<std::string, std::string>> seen;
  std::vector<zone_split> out;
  for (const auto &[country, zones] : countries)
    for (const auto &a : zones)
      for (const auto &b : zones) {
        // a < b takes each pair once and no zone with itself; `seen` skips pairs that another
        // country has already brought up.
        if (a >= b || !seen.emplace(a, b).second)
          continue;
        const auto *first = file_of(a);
        const auto *second = file_of(b);
        if (!first || !second)
          continue;
        const auto at = first_difference(*first, *second);
        // Zones that already differed in 1970 give 0 and are no split for a later `since`; a
        // parting exactly at `since` is left out too.
        if (at && *at > since) {
          out.push_back({a, b, *at});
          out.push_back({b, a, *at});
        }
      }
  return out;
}

std::vector<zone_split> unsettled_splits(const std::vector<zone_split> &splits,
                                         const zone_moves &moves) {
  const auto names = [&moves](const std::string &from, const std::string &to) {
    return std::ranges::any_of(moves.moves,
                               [&](const zone_move &m) { return m.from == from && m.to == to; });
  };
  std::vector<zone_split> out;
  // Of an unnamed pair given as {a, b} and {b, a}, the first is kept and its mirror dropped.
  for (const auto &split : splits)
    // A pair is settled when a move names it either way round: one of the two is the new zone.
    if (!names(split.from, split.to) && !names(split.to, split.from) &&
        std::ranges::none_of(
            out, [&](const zone_split &o) { return o.from == split.to && o.to == split.from; }))
      out.push_back(split);
  return out;
}

} // namespace place_gen
