/*
 * Turns the pinned zones and one instant into the strings a panel displays. make_view walks the
 * pins in order, asks zone_clock for each wall clock and builds the zone's line from time_text,
 * offset_text and status_at. The same pass appends the chosen zones to the label and to its guide.
 * Nothing is kept between calls.
 */
#include "panel_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace horalo::panel {
namespace {

constexpr std::array<const char *, 7> k_weekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::size_t k_default_label_zones = 2;

bool chosen(const std::optional<std::vector<std::string>> &choice, const std::string &zone,
            std::size_t index) {
  // The index counts the lines already in the view, so a pin whose zone is unknown does not use up
  // one of the default places. A choice that is present but empty puts no zone in the label.
  if (!choice)
    return index < k_default_label_zones;
  return std::find(choice->begin(), choice->end(), zone) != choice->end();
}

} // namespace

std::string time_text(int hour, int minute, hour_form form) {
  char text[16];
  if (form == hour_form::h24) {
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
  } else {
    // Desktop clocks count the hours after midnight and noon from 12.
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    std::snprintf(text, sizeof text, "%d:%02d %s", shown, minute, hour < 12 ? "am" : "pm");
  }
  return text;
}

std::string offset_text(int minutes) {
  if (minutes == 0)
    return "";
  const int size = std::abs(minutes);
  char text[16];
  // For -210 the size is 210, which splits into 3 and 30 and gives "-3:30h"; taking the sign off
  // first keeps the remainder positive.
  if (size % 60)
    std::snprintf(text, sizeof text, "%c%d:%02dh", minutes < 0 ? '-' : '+', size / 60, size % 60);
  else
    std::snprintf(text, sizeof text, "%c%dh", minutes < 0 ? '-' : '+', size / 60);
  return text;
}

panel_view make_view(const view_input &input) {
  panel_view view;
  std::string guide;
  for (const auto &pin : input.pins.pins) {
    const auto clock = zone_clock::of(pin.zone);
    if (!clock)
      continue;
    const wall_clock wall = clock->at(input.now);
    const std::string time = time_text(wall.hour, wall.minute, input.form);
    std::string text = pin.name + " \u2014 " + time;
    if (wall.weekday != input.machine.weekday)
      text += std::string(" ") + k_weekdays[static_cast<std::size_t>(wall.weekday)];
    if (const auto offset = offset_text(wall.offset_minutes - input.machine.offset_minutes);
        !offset.empty())
      text += " \u00b7 " + offset;
    // Counted from Sunday 00:00: Tuesday 23:05 is 2 * 1440 + 23 * 60 + 5 = 4265.
    const int minute_of_week = wall.weekday * 1440 + wall.hour * 60 + wall.minute;
    if (const auto word = status_at(pin.week, minute_of_week); !word.empty())
      text += " \u00b7 " + std::string(word);
    // Has to come before the push_back below, because the current size is this zone's index.
    const bool in_label = chosen(input.label_choice, pin.zone, view.lines.size());
    if (in_label) {
      const std::string joiner = view.label.empty() ? "" : " \u00b7 ";
      view.label += joiner + pin.name + " " + time;
      // 12-hour times grow by a digit after 9:59; the guide holds the two-digit hour all day.
      guide += joiner + pin.name + (input.form == hour_form::h24 ? " 00:00" : " 00:00 pm");
    }
    view.lines.push_back({pin.zone, pin.name, std::move(text), in_label});
  }
  view.guide = std::move(guide);
  return view;
}

} // namespace horalo::panel
