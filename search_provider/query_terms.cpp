/*
 * Cuts a query into terms at ASCII white space, which leaves multi-byte UTF-8 characters whole,
 * and checks a list of terms against the size limits.
 */
#include "query_terms.h"

namespace horalo::search {
namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

std::vector<std::string> split_terms(std::string_view query) {
  std::vector<std::string> terms;
  std::size_t at = 0;
  while (at < query.size()) {
    while (at < query.size() && is_space(query[at]))
      ++at;
    const std::size_t start = at;
    while (at < query.size() && !is_space(query[at]))
      ++at;
    // Trailing white space leaves start at the end, and no empty term is added.
    if (at > start)
      terms.emplace_back(query.substr(start, at - start));
  }
  return terms;
}

bool within_limits(std::span<const std::string> terms) {
  if (terms.empty() || terms.size() > k_max_terms)
    return false;
  std::size_t bytes = 0;
  // Terms of 1 and 2 bytes count as 2 + 3 = 5.
  for (const auto &term : terms)
    bytes += term.size() + 1;
  return bytes <= k_max_query_bytes;
}

} // namespace horalo::search
