#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace horalo::search {

// One way to read a query: a time (empty for now), the place whose clock it is on, and the place
// asked about (empty for here).
struct reading {
  std::string time;
  std::string place;
  std::string target;
  friend bool operator==(const reading &, const reading &) = default;
};

// Launcher queries past these sizes are no time or place; they answer nothing unread.
inline constexpr std::size_t k_max_terms = 12;
inline constexpr std::size_t k_max_query_bytes = 160;

// KRunner hands one string; GNOME Shell hands it split at white space.
std::vector<std::string> split_terms(std::string_view query);

// The readings of a query's terms, in the order to try them: with "in" or "to" between two parts
// first ("9am in tokyo", "15:30 london in kolkata"), then the whole as a place, then a time of one
// to three terms before or after a place. A leading "time" or "time in" is dropped. Too many or
// too long terms give none.
std::vector<reading> readings_of(std::span<const std::string> terms);

} // namespace horalo::search
