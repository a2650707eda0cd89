#pragma once

#include "panel_document.h"
#include "zone_clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace horalo::panel {

enum class hour_form { h24, h12 };

// What the panel shows of the pinned zones at one minute.
struct panel_view {
  struct zone_line {
    std::string zone;
    std::string name;
    std::string text; // "Tokyo — 23:05 Tue · +9h · asleep"
    bool in_label = false;
  };
  std::string label;            // "Tokyo 23:05 · NYC 09:05"
  std::string guide;            // the label at its widest, so the panel keeps its width all day
  std::vector<zone_line> lines; // every pinned zone the system knows, in the board's order
};

// The board's forms: "23:05", or "11:05 pm" on a 12-hour desktop.
std::string time_text(int hour, int minute, hour_form form);
// The board's offsets from the machine's zone: "+9h", "-3:30h"; "" for none.
std::string offset_text(int minutes);

// The zones in the label: those chosen, in the board's order; without a choice the first two.
struct view_input {
  const document &pins;
  const std::optional<std::vector<std::string>> &label_choice;
  const wall_clock &machine;
  std::int64_t now = 0;
  hour_form form = hour_form::h24;
};
panel_view make_view(const view_input &input);

} // namespace horalo::panel
