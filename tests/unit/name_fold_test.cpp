/*
 * Checks place_gen::fold_name against a table of names and their expected folded forms, one
 * tab-separated pair per row, and then against text that is not valid UTF-8.
 */
#include "name_fold.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// The same table the page's search is checked against, so both fold every name alike.
TEST(name_fold, names_fold_as_the_search_folds_them) {
  std::ifstream table(HORALO_FOLDED_NAMES);
  ASSERT_TRUE(table) << HORALO_FOLDED_NAMES;
  int rows = 0;
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line.starts_with('#'))
      continue;
    const auto tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const auto name = line.substr(0, tab);
    SCOPED_TRACE(name);
    EXPECT_EQ(place_gen::fold_name(name), line.substr(tab + 1));
    ++rows;
  }
  // A table that opens but is nearly empty would otherwise pass without checking much.
  EXPECT_GT(rows, 30);
}

TEST(name_fold, broken_text_folds_to_spaces_only) {
  // The literal is split because "\xC3cd" would read c and d as further hex digits. The broken
  // byte becomes one space between the words, while broken bytes alone leave nothing.
  EXPECT_EQ(place_gen::fold_name("Ab\xC3" "cd"), "ab cd");
  EXPECT_EQ(place_gen::fold_name("\xFF\xFE"), "");
  EXPECT_EQ(place_gen::fold_name(""), "");
}

} // namespace
