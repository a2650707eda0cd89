#pragma once

#include "input_limits.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace horalo::search {

// Launcher queries past these sizes are no time or place; they answer nothing unread. What the
// terms mean is the page's query grammar's to say.
inline constexpr std::size_t k_max_terms = input_limits::k_query_max_terms;
inline constexpr std::size_t k_max_query_bytes = input_limits::k_query_max_bytes;

// KRunner hands one string; GNOME Shell hands it split at white space.
std::vector<std::string> split_terms(std::string_view query);

// Whether the terms are few and short enough to be read at all: at most k_max_terms, and at most
// k_max_query_bytes counting a blank after each. No terms are none to read.
bool within_limits(std::span<const std::string> terms);

} // namespace horalo::search
