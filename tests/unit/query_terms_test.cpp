// How the launcher search splits a query into terms and which queries it refuses unread, before the
// page's query grammar sees any of it (tests/page/specs/query_grammar.spec.mjs reads the terms).

#include "query_terms.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using horalo::search::split_terms;
using horalo::search::within_limits;

TEST(query_terms, splits_a_launcher_string_at_white_space) {
  EXPECT_EQ(split_terms("  9am\ttokyo \n"), (std::vector<std::string>{"9am", "tokyo"}));
  EXPECT_EQ(split_terms("S\xc3\xa3o Paulo"), (std::vector<std::string>{"S\xc3\xa3o", "Paulo"}));
  EXPECT_TRUE(split_terms(" \t ").empty());
}

TEST(query_terms, queries_no_launcher_sends_as_a_time_or_place_are_refused_unread) {
  struct size_case {
    std::string_view name;
    std::vector<std::string> terms;
    bool read;
  };
  const std::vector<size_case> cases{
      {"no terms", {}, false},
      {"the most terms", std::vector<std::string>(horalo::search::k_max_terms, "a"), true},
      {"one term too many", std::vector<std::string>(horalo::search::k_max_terms + 1, "a"), false},
      {"hundreds of terms", std::vector<std::string>(400, "tokyo"), false},
      {"a term of thousands of bytes", {std::string(5000, 'x')}, false},
      {"just within the bytes", {std::string(horalo::search::k_max_query_bytes - 1, 'x')}, true},
      {"just beyond the bytes", {std::string(horalo::search::k_max_query_bytes, 'x')}, false},
      {"bytes of every term and a blank after each",
       {std::string(horalo::search::k_max_query_bytes / 2 - 1, 'x'),
        std::string(horalo::search::k_max_query_bytes / 2, 'y')},
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(within_limits(c.terms), c.read);
  }
}

TEST(query_terms, the_limits_are_the_ones_the_page_reads) {
  // Written once in the table of input limits; the page's grammar applies the same numbers.
  EXPECT_EQ(horalo::search::k_max_terms, 12u);
  EXPECT_EQ(horalo::search::k_max_query_bytes, 160u);
}

} // namespace
