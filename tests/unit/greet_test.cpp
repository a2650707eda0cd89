#include "greet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct answer {
  bool handled = false;
  std::optional<bool> ok;
  nlohmann::json payload;
};

answer call(std::string_view command, const nlohmann::json &args) {
  answer result;
  {
    // An unanswered responder rejects the call when it goes, so it must go before the result
    // is handed back.
    shell::responder reply([&](bool ok, nlohmann::json payload) {
      result.ok = ok;
      result.payload = std::move(payload);
    });
    result.handled = horalo::handle_command(command, args, reply);
  }
  return result;
}

constexpr const char *k_closing = "! This greeting was sent from the native side!";

TEST(greet, places_the_name_exactly_as_sent) {
  const struct {
    const char *name;
    const char *sent;
  } cases[] = {
      {"plain name", "Ada"},
      {"empty name", ""},
      {"surrounding blanks kept", "  Ada  "},
      {"markup not escaped", "<b>&\"</b>"},
      {"non-ASCII", "Zoë 東京"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const answer a = call("greet", {{"name", c.sent}});
    ASSERT_TRUE(a.handled);
    ASSERT_EQ(a.ok, true);
    EXPECT_EQ(a.payload, std::string("Hello, ") + c.sent + k_closing);
  }
}

TEST(greet, rejects_missing_or_non_string_name_naming_argument_and_command) {
  const nlohmann::json bad[] = {nlohmann::json::object(),
                                {{"name", 42}},
                                {{"name", nullptr}},
                                {{"name", {"Ada"}}},
                                {{"Name", "Ada"}}};
  for (const auto &args : bad) {
    SCOPED_TRACE(args.dump());
    const answer a = call("greet", args);
    ASSERT_TRUE(a.handled);
    ASSERT_EQ(a.ok, false);
    const std::string text = a.payload.get<std::string>();
    EXPECT_NE(text.find("name"), std::string::npos) << text;
    EXPECT_NE(text.find("greet"), std::string::npos) << text;
  }
}

TEST(greet, other_command_names_are_not_handled) {
  for (const char *name : {"Greet", "GREET", "greet ", "", "hello"}) {
    SCOPED_TRACE(name);
    const answer a = call(name, {{"name", "Ada"}});
    EXPECT_FALSE(a.handled);
    // Left unanswered by the handler, the responder itself rejects the call when it goes.
    EXPECT_EQ(a.ok, false);
  }
}

} // namespace
