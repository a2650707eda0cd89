#include "gtk_modules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One path operation as the page calls it; the answer's text, or the refusal's.
std::string path_call(std::string_view operation, const nlohmann::json &args) {
  const shell::call_site site{"app://localhost", true, "main", "main"};
  const shell::permission_authority permissions;
  std::string answer = "<no answer>";
  {
    shell::responder reply([&](bool ok, nlohmann::json payload) {
      answer = (ok ? "" : "error: ") +
               (payload.is_string() ? payload.get<std::string>() : payload.dump());
    });
    shell::gtk::run_path_operation({operation, args, site, permissions}, reply);
  }
  return answer;
}

TEST(path_module, folds_dots_without_touching_disk) {
  const struct {
    const char *name;
    const char *operation;
    nlohmann::json args;
    const char *expected;
  } cases[] = {
      {"absolute", "normalize", {{"path", "/a/./b/../c//d/"}}, "/a/c/d"},
      {"relative", "normalize", {{"path", "a/./b/../c"}}, "a/c"},
      {"climbing above the start", "normalize", {{"path", "../a/../../b"}}, "../../b"},
      {"only climbing", "normalize", {{"path", ".."}}, ".."},
      {"folding to nothing", "normalize", {{"path", "a/.."}}, "."},
      {"empty", "normalize", {{"path", ""}}, "."},
      {"join keeps a leading ..", "join", {{"paths", {"..", "x", "./y"}}}, "../x/y"},
      {"join of absolute parts", "join", {{"paths", {"/a", "b", "../c"}}}, "/a/c"},
      {"not a string", "normalize", {{"path", 3}}, "error: normalize needs a string `path`"},
      {"resolve restarts at a later absolute part",
       "resolve",
       {{"paths", {"/a", "/b", "c"}}},
       "/b/c"},
      {"resolve never climbs above the root", "resolve", {{"paths", {"/a", "../../x"}}}, "/x"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(path_call(c.operation, c.args), c.expected);
  }
}

// The system reads a path only up to a NUL byte, so "/tmp/a\0/etc" would act on "/tmp/a".
TEST(path_module, a_path_with_a_nul_byte_is_refused_whole) {
  using namespace std::string_literals;
  const struct {
    const char *operation;
    nlohmann::json args;
  } cases[] = {
      {"normalize", {{"path", "/tmp/a\0/../etc"s}}}, {"basename", {{"path", "/tmp/a\0.txt"s}}},
      {"dirname", {{"path", "/tmp\0/a"s}}},          {"extname", {{"path", "a.txt\0.sh"s}}},
      {"is_absolute", {{"path", "\0/a"s}}},          {"join", {{"paths", {"/tmp", "a\0b"s}}}},
      {"resolve", {{"paths", {"a\0"s, "/b"}}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.operation);
    EXPECT_EQ(path_call(c.operation, c.args),
              std::string("error: ") + c.operation + " cannot use a path that holds a NUL byte");
  }
}

} // namespace
