// Path arithmetic that the page's path module answers with, byte for byte and without the disk.

#include "path_ops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

TEST(path_ops, resolve_starts_again_at_the_last_absolute_part) {
  const struct {
    const char *name;
    std::vector<std::string> parts;
    const char *expected;
  } cases[] = {
      {"relative parts go onto the base", {"a", "b"}, "/base/dir/a/b"},
      {"a later absolute part restarts", {"/a", "/b", "c"}, "/b/c"},
      {"the last absolute part wins", {"x", "/a", "y", "/b"}, "/b"},
      {"dot-dot after a restart", {"/a", "/b/c", ".."}, "/b"},
      {"dot-dot stops at the root", {"/a", "../../.."}, "/"},
      {"climbing out of the base", {"../../.."}, "/"},
      {"empty parts are skipped", {"", "a", ""}, "/base/dir/a"},
      {"no parts is the base", {}, "/base/dir"},
      {"an empty last part does not restart", {"/a", ""}, "/a"},
      {"repeated separators", {"//a//", "b///c"}, "/a/b/c"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shell::resolve_paths(c.parts, "/base/dir"), c.expected);
  }
}

TEST(path_ops, join_and_normalize_fold_dots) {
  const struct {
    const char *name;
    std::string path;
    std::string expected;
  } normalized[] = {
      {"absolute", "/a/./b/../c//d/", "/a/c/d"},
      {"absolute never climbs above the root", "/../a/../../b", "/b"},
      {"root", "/", "/"},
      {"relative keeps its leading climb", "../a/../../b", "../../b"},
      {"folding to nothing", "a/..", "."},
      {"empty", "", "."},
      {"NUL bytes are kept, not cut", "a\0b/./c"s, "a\0b/c"s},
  };
  for (const auto &c : normalized) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shell::normalize_path(c.path), c.expected);
  }
  const std::vector<std::string> absolute_parts{"/a", "/b", "../c"};
  EXPECT_EQ(shell::join_paths(absolute_parts), "/a/c") << "join does not restart";
  EXPECT_TRUE(shell::holds_nul("a\0b"s));
  EXPECT_FALSE(shell::holds_nul("ab"));
}

} // namespace
