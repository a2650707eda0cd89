// How the launcher search reads a query's terms before the page's modules see any part of it.

#include "query_terms.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using horalo::search::reading;
using horalo::search::readings_of;
using horalo::search::split_terms;

std::vector<reading> of(std::string_view query) {
  const auto terms = split_terms(query);
  return readings_of(terms);
}

bool contains(const std::vector<reading> &readings, const reading &wanted) {
  for (const auto &r : readings)
    if (r == wanted)
      return true;
  return false;
}

TEST(query_terms, splits_a_launcher_string_at_white_space) {
  EXPECT_EQ(split_terms("  9am\ttokyo \n"), (std::vector<std::string>{"9am", "tokyo"}));
  EXPECT_EQ(split_terms("S\xc3\xa3o Paulo"), (std::vector<std::string>{"S\xc3\xa3o", "Paulo"}));
  EXPECT_TRUE(split_terms(" \t ").empty());
}

TEST(query_terms, a_whole_query_is_a_place_before_it_is_split_into_a_time_and_a_place) {
  EXPECT_EQ(of("new york").front(), (reading{"", "new york", ""}));
  const auto readings = of("tomorrow 9am tokyo");
  EXPECT_EQ(readings.front(), (reading{"", "tomorrow 9am tokyo", ""}));
  EXPECT_TRUE(contains(readings, {"tomorrow 9am", "tokyo", ""}));
  EXPECT_TRUE(contains(readings, {"9am", "tokyo", ""}) == false);
  EXPECT_TRUE(contains(of("tokyo 9:00"), {"9:00", "tokyo", ""}));
  EXPECT_TRUE(contains(of("los angeles 9 pm"), {"9 pm", "los angeles", ""}));
}

TEST(query_terms, in_or_to_between_two_parts_reads_before_anything_else) {
  struct join_case {
    std::string_view name;
    std::string_view query;
    reading first;
    reading also;
  };
  const std::vector<join_case> cases{
      {"a time in a place", "9am in tokyo", {"9am", "tokyo", ""}, {"9am", "tokyo", ""}},
      {"a conversion",
       "15:30 london in kolkata",
       {"15:30 london", "kolkata", ""},
       {"15:30", "london", "kolkata"}},
      {"a conversion with to",
       "3pm PST to Berlin",
       {"3pm PST", "Berlin", ""},
       {"3pm", "PST", "Berlin"}},
      {"a place before its time",
       "london 15:30 in kolkata",
       {"london 15:30", "kolkata", ""},
       {"15:30", "london", "kolkata"}},
      {"a word in capitals", "9AM IN TOKYO", {"9AM", "TOKYO", ""}, {"9AM", "TOKYO", ""}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto readings = of(c.query);
    ASSERT_FALSE(readings.empty());
    EXPECT_EQ(readings.front(), c.first);
    EXPECT_TRUE(contains(readings, c.also));
  }
}

TEST(query_terms, a_leading_time_or_time_in_is_dropped) {
  EXPECT_EQ(of("time in tokyo").front(), (reading{"", "tokyo", ""}));
  EXPECT_EQ(of("Time tokyo").front(), (reading{"", "tokyo", ""}));
  // Alone, the words are the place asked for.
  EXPECT_EQ(of("time in").front(), (reading{"", "in", ""}));
  EXPECT_TRUE(of("time").empty());
}

TEST(query_terms, queries_no_launcher_sends_as_a_time_or_place_give_nothing) {
  struct size_case {
    std::string_view name;
    std::vector<std::string> terms;
    bool read;
  };
  const std::vector<size_case> cases{
      {"no terms", {}, false},
      {"empty terms", {"", ""}, false},
      {"the most terms", std::vector<std::string>(horalo::search::k_max_terms, "a"), true},
      {"one term too many", std::vector<std::string>(horalo::search::k_max_terms + 1, "a"), false},
      {"hundreds of terms", std::vector<std::string>(400, "tokyo"), false},
      {"a term of thousands of bytes", {std::string(5000, 'x')}, false},
      {"just within the bytes", {std::string(horalo::search::k_max_query_bytes - 1, 'x')}, true},
      {"just beyond the bytes", {std::string(horalo::search::k_max_query_bytes, 'x')}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(!readings_of(c.terms).empty(), c.read);
  }
}

TEST(query_terms, a_time_takes_at_most_three_terms) {
  for (const auto &r : of("17 dec 2026 9:30 am tokyo"))
    EXPECT_LE(split_terms(r.time).size(), 3u) << r.time;
}

} // namespace
