#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace horalo::panel {

// The file the window writes for the panel clock, in the data folder. The board owns pins, names
// and working hours; this is a copy of them as they were last drawn.
inline constexpr std::string_view k_document_name = "panel.json";
// A board with a hundred pins writes some 30 KiB; anything much larger was not written by it.
inline constexpr std::size_t k_max_document_bytes = 256 * 1024;
inline constexpr std::size_t k_max_pins = 200;
inline constexpr std::size_t k_max_name_bytes = 128;
inline constexpr int k_week_minutes = 7 * 24 * 60;

// From this minute of the zone's week (Sunday 00:00 is 0) on, the zone's status reads `word`.
struct status_run {
  int from = 0;
  std::string word;
};

struct pin {
  std::string zone;             // a tz database identifier
  std::string name;             // the board's name for it: the label the user gave, else the city
  std::vector<status_run> week; // ascending, the first from minute 0; empty: no status word
};

struct document {
  std::vector<pin> pins; // in the board's order
};

// Reads the document's text. Nothing when it is not a document at all; a pin out of shape is left
// out and the rest kept, as the board keeps what it can read of its stored values.
std::optional<document> parse_document(std::string_view text);

// The text of the file at `path`, read with the care of a stored value: a regular file, not a
// link, owned by this user and writable by no one else, at most `limit` bytes. The reason
// otherwise.
struct text_result {
  std::optional<std::string> value;
  std::string failure;
};
text_result read_private_text(const std::string &path, std::size_t limit);

// Reads the file at `path` with the care of a stored value: a regular file, not a link, owned by
// this user and writable by no one else, at most k_max_document_bytes. The reason otherwise.
struct read_result {
  std::optional<document> value;
  std::string failure;
};
read_result read_document(const std::string &path);

// The status word of `week` at `minute_of_week`, or empty.
std::string_view status_at(const std::vector<status_run> &week, int minute_of_week);

} // namespace horalo::panel
