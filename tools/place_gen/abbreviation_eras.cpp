/*
 * Turns a compiled zone's transitions and footer rule into a list of eras, splitting only where an
 * offset starts to be written differently. All clock settings pass through one builder in time
 * order, since each is compared with the newest era alone. The footer's names are read from its
 * text, its offsets from the parsed rule.
 */
#include "abbreviation_eras.h"

#include <posix_tz.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace place_gen {

namespace {

// Minutes as the page rounds an offset read from the engine (Math.round), so that an old local
// mean time with seconds finds its form.
int minutes_of(std::int32_t seconds) { return static_cast<int>(std::floor(seconds / 60.0 + 0.5)); }

// A TZ string's names in order, standard first: "PST8PDT,M3.2.0,M11.1.0" -> PST, PDT.
std::vector<std::string> footer_names(std::string_view text) {
  // "<+1030>-10:30<+11>-11,M10.1.0" gives +1030 and +11: brackets are stripped, the offset after
  // each name is skipped and the comma ends the names.
  std::vector<std::string> names;
  while (!text.empty() && text.front() != ',' && names.size() < 2) {
    std::size_t end = 0;
    if (text.front() == '<') {
      end = text.find('>');
      if (end == std::string_view::npos)
        break;
      names.emplace_back(text.substr(1, end - 1));
      ++end;
    } else if (std::isalpha(static_cast<unsigned char>(text.front()))) {
      while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])))
        ++end;
      names.emplace_back(text.substr(0, end));
    } else {
      break;
    }
    text.remove_prefix(end);
    while (!text.empty() && text.front() != ',' && text.front() != '<' &&
           !std::isalpha(static_cast<unsigned char>(text.front())))
      text.remove_prefix(1);
  }
  return names;
}

class era_builder {
public:
  // A new era opens only when the newest one holds this offset under another form: 0 as GMT, then
  // 0 as WET at time t, starts an era at t holding just WET. An offset new to the era joins it,
  // and a repeat changes nothing.
  void add(std::optional<std::int64_t> at, int minutes, const std::string &designation) {
    // An untyped form still counts as a change: -180 going from ART to -03 starts an era with ""
    // there.
    const auto form = is_typed_abbreviation(designation) ? designation : std::string();
    if (m_eras.empty()) {
      m_eras.push_back({std::nullopt, {}});
    } else if (const auto had = m_eras.back().forms.find(minutes);
               had != m_eras.back().forms.end() && had->second != form) {
      m_eras.push_back({at, {}});
    }
    m_eras.back().forms.emplace(minutes, form);
  }
  std::vector<abbreviation_era> take() { return std::move(m_eras); }

private:
  std::vector<abbreviation_era> m_eras;
};

} // namespace

bool is_typed_abbreviation(const std::string &text) {
  return text.size() >= 2 && text.size() <= 6 && std::all_of(text.begin(), text.end(), [](char c) {
           return std::isalpha(static_cast<unsigned char>(c)) != 0;
         });
}

std::vector<abbreviation_era> abbreviation_eras(const zoneinfo_gen::tzif_zone &zone) {
  era_builder eras;
  const auto name_of = [&zone](std::size_t type) {
    return type < zone.designations.size() ? zone.designations[type] : std::string();
  };
  if (zone.types.empty())
    return {};
  // Type 0 is the clock before the first transition.
  eras.add(std::nullopt, minutes_of(zone.types[0].utoff), name_of(0));
  for (const auto &t : zone.transitions)
    eras.add(t.at, minutes_of(zone.types[t.type].utoff), name_of(t.type));
  // After its last transition the footer's rule runs the zone's clock for ever.
  if (const auto rule = zoneinfo_gen::parse_posix_tz(zone.footer)) {
    const auto names = footer_names(zone.footer);
    // Without transitions the footer applies from the zone's beginning, hence no start time.
    const std::optional<std::int64_t> last =
        zone.transitions.empty() ? std::nullopt : std::optional(zone.transitions.back().at);
    if (!names.empty())
      eras.add(last, minutes_of(rule.value().std_utoff), names[0]);
    if (names.size() > 1 && rule.value().dst)
      eras.add(last, minutes_of(rule.value().dst->utoff), names[1]);
  }
  return eras.take();
}

} // namespace place_gen
