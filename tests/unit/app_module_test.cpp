// The app module's answers, which every backend gives from the application context.

#include "app_module.h"
#include "asset_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

TEST(app_module, answers_from_the_context_and_declines_other_operations) {
  asset_fixture assets;
  shell::app_context context{{}, {}, assets.provider(), {}, {}, {}};
  context.config.id.identifier = "org.example.clock";
  context.package.name = "clock";
  context.package.version = {2, 0, 14};
  // The last three rows pin exact matching: a name in another case, an empty name and a name with
  // a trailing blank are not app operations.
  const struct {
    std::string_view op;
    std::optional<nlohmann::json> value; // nothing: not an app operation
  } cases[] = {
      {"name", "clock"},
      {"version", "2.0.14"},
      {"identifier", "org.example.clock"},
      {"shell_version", std::string(shell::k_shell_version)},
      {"Version", std::nullopt},
      {"", std::nullopt},
      {"version ", std::nullopt},
  };
  for (const auto &c : cases) {
    // Starts empty for each case and is filled only by a reply marked ok. An error reply therefore
    // looks the same here as no reply, and the return value below is checked separately to tell
    // known operations apart.
    std::optional<nlohmann::json> answer;
    shell::responder reply([&answer](bool ok, const nlohmann::json &payload) {
      if (ok)
        answer = payload;
    });
    const bool known = shell::answer_app_operation(context, c.op, reply);
    EXPECT_EQ(known, c.value.has_value()) << c.op;
    EXPECT_EQ(answer, c.value) << c.op;
  }
}

} // namespace
