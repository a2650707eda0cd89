// What the thread that builds the context hands back, on every platform's thread API.

#include "context_job.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <stdexcept>
#include <string>

namespace {

// The asset table is empty because only the identifier is needed to recognise the context that
// comes back.
shell::app_context named_context(std::string identifier) {
  shell::app_context context{{}, {}, shell::asset_provider(std::span<const shell::asset_entry>{}),
                             {}, {}, {}};
  context.config.id.identifier = std::move(identifier);
  return context;
}

TEST(context_job, hands_back_the_built_context_or_why_the_builder_failed) {
  // The builders cover the three ways out: a context, a standard exception whose what() text is
  // kept, and a thrown int, which carries no text and so gets a fixed message.
  const struct {
    const char *name;
    std::function<shell::app_context()> build;
    const char *identifier; // of the context built, or nullptr when it fails
    const char *failure;
  } cases[] = {
      {"built", [] { return named_context("built"); }, "built", ""},
      {"a standard exception", []() -> shell::app_context { throw std::runtime_error("no table"); },
       nullptr, "no table"},
      {"anything else thrown", []() -> shell::app_context { throw 7; }, nullptr, "unknown failure"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    shell::context_job job("create-context", c.build);
    EXPECT_STREQ(job.thread_name(), "create-context");
    // The job runs directly on the test's thread; its outcome is fetched only after it has
    // finished.
    job.run();
    auto outcome = job.outcome();
    if (c.identifier) {
      // Stops the test here if the other alternative is held, as std::get would throw on the next
      // line.
      ASSERT_TRUE(std::holds_alternative<shell::app_context>(outcome));
      EXPECT_EQ(std::get<shell::app_context>(outcome).config.id.identifier, c.identifier);
    } else {
      ASSERT_TRUE(std::holds_alternative<shell::context_thread_error>(outcome));
      const auto &failure = std::get<shell::context_thread_error>(outcome);
      // Both kinds of exception are reported as the same failure, and only the message tells them
      // apart.
      EXPECT_EQ(failure.kind, shell::context_failure::builder_failed);
      EXPECT_EQ(failure.message, c.failure);
    }
  }
}

} // namespace
