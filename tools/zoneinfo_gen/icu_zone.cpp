#include "icu_zone.h"

#include "civil.h"
#include "posix_tz.h"

#include <algorithm>
#include <limits>

namespace zoneinfo_gen {
namespace {

// A zone's types are indexed by one byte in ICU's type map.
constexpr std::size_t k_max_types = 256;
// No footer rule reaches back further than this.
constexpr std::int64_t k_earliest_rule_year = 1800;

struct period {
  std::int64_t start = std::numeric_limits<std::int64_t>::min();
  tzif_type type;

  bool operator==(const period &) const = default;
};

// The footer's daylight-saving rule as a timeline of state changes.
class rule_timeline {
public:
  rule_timeline(std::int32_t std_utoff, const posix_dst &dst) : m_std(std_utoff), m_dst(dst) {}

  // The changes whose instants lie in [from, to), in order.
  std::vector<period> changes(std::int64_t from, std::int64_t to) const {
    std::vector<period> out;
    for (std::int64_t year = utc_year(from) - 1; year <= utc_year(to) + 1; ++year) {
      out.push_back({rule_instant(m_dst.start, year, m_std), {m_dst.utoff, true}});
      out.push_back({rule_instant(m_dst.end, year, m_dst.utoff), {m_std, false}});
    }
    std::sort(out.begin(), out.end(), [](auto &a, auto &b) { return a.start < b.start; });
    std::erase_if(out, [&](auto &p) { return p.start < from || p.start >= to; });
    return out;
  }

  tzif_type state_at(std::int64_t at) const {
    const auto year_ago = at - 366 * k_seconds_per_day;
    const auto before = changes(year_ago, at + 1);
    return before.empty() ? tzif_type{m_std, false} : before.back().type;
  }

private:
  std::int32_t m_std;
  posix_dst m_dst;
};

tzif_type state_at(const std::vector<period> &periods, std::int64_t at) {
  const auto next = std::upper_bound(periods.begin(), periods.end(), at,
                                     [](std::int64_t t, const period &p) { return t < p.start; });
  return std::prev(next)->type;
}

// The earliest year from whose first instant (UTC) the rule gives exactly the listed
// transitions; earlier changes must stay in the list. A year without daylight saving, or
// transitions listed far ahead, keep it late.
std::int64_t final_year(const std::vector<period> &periods, const rule_timeline &rule,
                        std::int64_t latest) {
  std::int64_t year = latest;
  while (year > k_earliest_rule_year) {
    const std::int64_t from = start_of_utc_year(year - 1);
    const std::int64_t to = start_of_utc_year(year);
    std::vector<period> listed;
    for (const auto &p : periods)
      if (p.start >= from && p.start < to)
        listed.push_back(p);
    if (listed != rule.changes(from, to) || state_at(periods, from) != rule.state_at(from))
      break;
    --year;
  }
  return year;
}

// Splits each period's total offset into raw offset and saving. Daylight time takes its raw
// offset from the nearest standard time around it. Negative saving (Dublin's winter, Morocco's
// Ramadan) becomes standard time, and the standard time between two such periods becomes
// daylight time over it.
std::vector<icu_offset> split_offsets(const std::vector<period> &periods,
                                      std::optional<std::int32_t> fallback_raw) {
  const auto n = periods.size();
  std::vector<icu_offset> out(n);
  std::vector<bool> negative(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    const auto utoff = periods[i].type.utoff;
    if (!periods[i].type.isdst) {
      out[i] = {utoff, 0};
      continue;
    }
    std::optional<std::int32_t> raw;
    for (std::size_t j = i; j-- > 0 && !raw;)
      if (!periods[j].type.isdst)
        raw = periods[j].type.utoff;
    for (std::size_t j = i + 1; j < n && !raw; ++j)
      if (!periods[j].type.isdst)
        raw = periods[j].type.utoff;
    if (!raw)
      raw = fallback_raw;
    if (raw && utoff > *raw) {
      out[i] = {*raw, utoff - *raw};
    } else {
      out[i] = {utoff, 0};
      negative[i] = raw && utoff < *raw;
    }
  }
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const auto below = periods[i - 1].type.utoff;
    if (!periods[i].type.isdst && negative[i - 1] && negative[i + 1] &&
        periods[i].type.utoff > below)
      out[i] = {below, periods[i].type.utoff - below};
  }
  return out;
}

} // namespace

shell::result<icu_zone> to_icu_zone(const tzif_zone &zone) {
  if (zone.types.empty())
    return shell::error{"no local-time types"};

  // Transitions that change neither offset nor flag (a new abbreviation, the 2038 marker) are
  // invisible to ICU.
  std::vector<period> periods{{std::numeric_limits<std::int64_t>::min(), zone.types[0]}};
  for (const auto &t : zone.transitions)
    if (zone.types[t.type] != periods.back().type)
      periods.push_back({t.at, zone.types[t.type]});

  icu_zone out;
  std::optional<std::int32_t> fallback_raw;
  if (!zone.footer.empty()) {
    const auto tz = parse_posix_tz(zone.footer);
    if (!tz)
      return tz.failure();
    if (!tz.value().dst) {
      if (periods.back().type != tzif_type{tz.value().std_utoff, false})
        return shell::error{"the footer disagrees with the last transition"};
    } else {
      if (periods.size() < 2)
        return shell::error{"a daylight-saving footer without transitions"};
      const auto rule = to_icu_rule(tz.value());
      if (!rule)
        return rule.failure();
      const rule_timeline timeline(tz.value().std_utoff, *tz.value().dst);
      const auto last = periods.back().start;
      if (timeline.state_at(last) != periods.back().type)
        return shell::error{"the footer disagrees with the last transition"};

      // The rule rules after the last transition; ICU switches to it only at a new year.
      const auto latest = utc_year(last) + 1;
      for (const auto &change : timeline.changes(last + 1, start_of_utc_year(latest)))
        periods.push_back(change);
      const auto year = final_year(periods, timeline, latest);
      std::erase_if(periods, [&](auto &p) { return p.start >= start_of_utc_year(year); });
      out.final_rule = rule.value();
      out.final_year = static_cast<std::int32_t>(year);
      fallback_raw = rule.value().raw;
    }
  }

  const auto offsets = split_offsets(periods, fallback_raw);
  out.types.push_back(offsets[0]);
  for (std::size_t i = 1; i < periods.size(); ++i) {
    auto type = std::find(out.types.begin(), out.types.end(), offsets[i]);
    if (type == out.types.end()) {
      if (out.types.size() == k_max_types)
        return shell::error{"more local-time types than ICU can index"};
      type = out.types.insert(out.types.end(), offsets[i]);
    }
    out.transitions.push_back(periods[i].start);
    out.type_map.push_back(static_cast<std::uint8_t>(type - out.types.begin()));
  }
  return out;
}

} // namespace zoneinfo_gen
