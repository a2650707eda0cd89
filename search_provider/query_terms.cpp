#include "query_terms.h"

#include <algorithm>

namespace horalo::search {
namespace {

// Times the time reader takes run to three words ("tomorrow 9 am", "17 dec 9:30").
constexpr std::size_t k_max_time_terms = 3;

bool is_word(std::string_view term, std::string_view word) {
  return std::equal(term.begin(), term.end(), word.begin(), word.end(),
                    [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a + 32 : a) == b; });
}

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string joined(std::span<const std::string> terms) {
  std::string text;
  for (const auto &term : terms)
    text += (text.empty() ? "" : " ") + term;
  return text;
}

// Time and place in either order.
void time_and_place(std::span<const std::string> words, const std::string &target,
                    std::vector<reading> &out) {
  const std::size_t most = std::min(k_max_time_terms, words.size() - 1);
  for (std::size_t k = 1; k <= most; ++k) {
    out.push_back({joined(words.first(k)), joined(words.subspan(k)), target});
    out.push_back({joined(words.last(k)), joined(words.first(words.size() - k)), target});
  }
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
    if (at > start)
      terms.emplace_back(query.substr(start, at - start));
  }
  return terms;
}

std::vector<reading> readings_of(std::span<const std::string> terms) {
  std::size_t bytes = 0;
  for (const auto &term : terms)
    bytes += term.size() + 1;
  if (terms.empty() || terms.size() > k_max_terms || bytes > k_max_query_bytes)
    return {};
  std::vector<std::string> words;
  for (const auto &term : terms)
    if (!term.empty())
      words.push_back(term);
  if (!words.empty() && is_word(words.front(), "time")) {
    words.erase(words.begin());
    if (words.size() > 1 && is_word(words.front(), "in"))
      words.erase(words.begin());
  }
  if (words.empty())
    return {};

  std::vector<reading> out;
  const std::span<const std::string> all(words);
  for (std::size_t c = 1; c + 1 < words.size(); ++c) {
    if (!is_word(words[c], "in") && !is_word(words[c], "to"))
      continue;
    const auto left = all.first(c);
    const auto right = joined(all.subspan(c + 1));
    out.push_back({joined(left), right, ""});
    if (left.size() > 1)
      time_and_place(left, right, out);
  }
  out.push_back({"", joined(all), ""});
  if (words.size() > 1)
    time_and_place(all, "", out);
  return out;
}

} // namespace horalo::search
