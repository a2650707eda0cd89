// The page's ES modules run as classic scripts in JavaScriptCore for the launcher search.

#include "answer_engine.h"
#include "module_script.h"
#include "provider.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using horalo::search::answer_engine;
using horalo::search::classic_script;

// Covers default, constant, function and async exports, and default, renamed and whole-module
// imports. Each module keeps its own scope: maths.js can use hidden and helper itself, but
// answers.js must see neither.
TEST(module_script, imports_and_exports_of_every_form_the_page_uses_keep_their_meaning) {
  const std::vector<horalo::search::module_source> modules{
      {"table.js", "export default {\n\"a\": 1\n};\n"},
      {"maths.js",
       "const hidden = 2;\nfunction helper() { return 1; }\nexport const TWO = hidden;\n"
       "export function twice(x) {\n"
       "  return x * TWO;\n}\nexport async function later() {}\n"},
      {"answers.js",
       "import table from './table.js';\nimport { TWO as two, twice } from './maths.js';\n"
       "import * as maths from './maths.js';\n"
       "export function answer(text, now, clock) {\n"
       "  return [text, now, clock, table.a, two, twice(3), typeof maths.later, "
       "typeof hidden, typeof helper].join(',');\n}\n"
       "export function describe(id) { return 'id:' + id; }\n"},
  };
  std::string failure;
  // The list puts a module before the ones that import it, with answers.js, which supplies answer
  // and describe, at the end.
  auto engine = answer_engine::load(modules, failure);
  ASSERT_TRUE(engine) << failure;
  // The first three values are the arguments passed through. Then come table.a as 1, two as 2 and
  // twice(3) as 3 * 2 = 6; later is a function, and the two private names are undefined.
  EXPECT_EQ(engine->answer("q", 5, "12h"), "q,5,12h,1,2,6,function,undefined,undefined");
  EXPECT_EQ(engine->describe("x", 0, "24h"), "id:x");
}

// An unsupported form has to yield nothing, because a script with a wrongly rewritten line could
// load and then answer wrongly. A top-level var is refused too, as is a second default export.
TEST(module_script, a_form_it_does_not_know_gives_nothing) {
  const std::vector<std::string_view> refused{
      "export { a, b };\n",
      "export * from './x.js';\n",
      "import './side_effect.js';\n",
      "import { a } from 'https://example.org/x.js';\n",
      "import { a.b } from './x.js';\n",
      "export default 1;\nexport default 2;\n",
      "var shared = 1;\nexport const x = shared;\n",
  };
  for (const auto source : refused) {
    SCOPED_TRACE(std::string(source));
    EXPECT_FALSE(classic_script("x.js", source));
  }
  // Dynamic imports and names that merely start with the words are code, not module lines.
  EXPECT_TRUE(classic_script("x.js", "const importer = 1;\nexports = importer;\n"));
}

// A module that is only a JSON value is read as JSON; one that only looks so runs as a script.
TEST(module_script, data_modules_read_as_json_keep_the_meaning_of_their_script) {
  const std::vector<horalo::search::module_source> modules{
      {"json.js", "export default {\n\"a\": [1, \"x\\ty\"]\n};\n"},
      {"object.js", "export default { a: [2], b() { return 3; } };\n"},
      {"more.js", "export default [4];\nexport const edition = 5;\n"},
      {"answers.js", "import json from './json.js';\nimport object from './object.js';\n"
                     "import more from './more.js';\nimport { edition } from './more.js';\n"
                     "const frozen = Object.isFrozen(horaloModules['json.js']);\n"
                     "export function answer() {\n"
                     "  return [json.a.join('|'), frozen, object.a[0], "
                     "object.b(), more[0], edition].join(',');\n}\n"
                     "export function describe() { return typeof globalThis.horaloModules; }\n"},
  };
  // What comes back is the source text between "export default " and the closing semicolon, with
  // its escapes untouched.
  EXPECT_EQ(horalo::search::data_module_json(modules[0].second), "{\n\"a\": [1, \"x\\ty\"]\n}");
  EXPECT_FALSE(horalo::search::data_module_json("export const a = {};\n"));
  // A bare number is valid JSON too, yet it is not taken as a data module.
  EXPECT_FALSE(horalo::search::data_module_json("export default 1;\n"));
  std::string failure;
  auto engine = answer_engine::load(modules, failure);
  ASSERT_TRUE(engine) << failure;
  // The escaped \t in json.js has become a real tab. The value true shows that the JSON module is
  // frozen, 2 and 3 come from object.js, which is no JSON because of its bare key and its method,
  // and 4 and 5 from more.js, which has a second export.
  EXPECT_EQ(engine->answer("[]", 0, "24h"), "1|x\ty,true,2,3,4,5");
  // Once loaded, the table of modules is gone, and with it what the answers do not hold.
  EXPECT_EQ(engine->describe("x", 0, "24h"), "undefined");
}

// A throw in answer becomes the empty list "[]", and a describe result that is not a string, here
// 7, becomes "null". The repeated call shows that an earlier exception does not stay behind and
// spoil later answers.
TEST(module_script, an_engine_whose_answers_throw_still_answers_plainly) {
  const std::vector<horalo::search::module_source> modules{
      {"answers.js", "export function answer() { throw new Error('no'); }\n"
                     "export function describe() { return 7; }\n"}};
  std::string failure;
  auto engine = answer_engine::load(modules, failure);
  ASSERT_TRUE(engine) << failure;
  EXPECT_EQ(engine->answer("[]", 0, "24h"), "[]");
  EXPECT_EQ(engine->describe("x", 0, "24h"), "null");
  EXPECT_EQ(engine->answer("[]", 0, "24h"), "[]");
}

TEST(module_script, the_page_modules_the_provider_runs_all_load) {
  std::string failure;
  const auto modules = horalo::search::provider_modules();
  // An empty list means a module could not be found, so stop here before the engine reports a less
  // clear failure.
  ASSERT_FALSE(modules.empty()) << "a page module is missing from the asset table";
  auto engine = answer_engine::load(modules, failure);
  ASSERT_TRUE(engine) << failure;
  // Finding the text with rfind at position 0 tests for a prefix, so the rest of the answer may
  // change freely.
  EXPECT_EQ(engine->answer(R"(["tokyo"])", 0, "24h").rfind(R"([{"id":"Asia/Tokyo")", 0), 0u);
  // With a time in the search, the id carries an "@" after the place, which tells it from the
  // plain place above.
  EXPECT_EQ(
      engine->answer(R"(["9am", "in", "tokyo"])", 0, "24h").rfind(R"([{"id":"Asia/Tokyo@)", 0), 0u);
}

} // namespace
