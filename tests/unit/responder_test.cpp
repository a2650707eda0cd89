// Every bridge call gets exactly one answer, whoever tries to answer it and however often.

#include "shell/responder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct sent {
  bool ok;
  nlohmann::json payload;
};

TEST(responder, answers_each_call_exactly_once) {
  const struct {
    const char *name;
    void (*act)(shell::responder &);
    std::vector<sent> expected;
  } cases[] = {
      {"resolved", [](shell::responder &r) { r.resolve(42); }, {{true, 42}}},
      {"rejected", [](shell::responder &r) { r.reject("no"); }, {{false, "no"}}},
      {"the first of two answers goes",
       [](shell::responder &r) {
         r.reject("first");
         r.resolve("second");
       },
       {{false, "first"}}},
      {"an answer after a resolve is dropped",
       [](shell::responder &r) {
         r.resolve(nullptr);
         r.reject("late");
       },
       {{true, nullptr}}},
      {"left unanswered, rejected when it goes",
       [](shell::responder &) {},
       {{false, "the call ended without an answer"}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<sent> answers;
    {
      shell::responder reply([&answers](bool ok, const nlohmann::json &payload) {
        answers.push_back({ok, payload});
      });
      c.act(reply);
      EXPECT_EQ(reply.answered(), !answers.empty());
    }
    ASSERT_EQ(answers.size(), c.expected.size());
    EXPECT_EQ(answers[0].ok, c.expected[0].ok);
    EXPECT_EQ(answers[0].payload, c.expected[0].payload);
  }
}

} // namespace
