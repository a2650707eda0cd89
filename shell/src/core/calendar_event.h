#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// One event handed to the desktop's calendar: its span in ms since the epoch and its texts.
struct calendar_event {
  std::int64_t start_ms = 0;
  std::int64_t end_ms = 0;
  std::string summary;
  std::string description;
};

// The event a bridge call describes, or why it is refused: the arguments hold exactly `start`
// and `end` (whole ms, years 1 to 9999, a span of at most 31 days) and the strings `summary`
// and `description`, within their limits.
struct calendar_event_reading {
  std::optional<calendar_event> event;
  std::string refusal; // empty when the event is there
};
calendar_event_reading read_calendar_event(const nlohmann::json &args);

// 20270105T140000Z
std::string utc_stamp(std::int64_t ms);

// The iCalendar object of the event: times in UTC, CRLF line ends, lines folded at 75 octets and
// text escaped, so any calendar reads it the same.
std::string calendar_object(const calendar_event &event, std::string_view product,
                            std::string_view uid, std::int64_t stamp_ms);

} // namespace shell
