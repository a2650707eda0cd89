// The calendar plug-in's part that every desktop shares: what reaches the desktop, and what the
// page hears back.

#include "calendar_plugin.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::int64_t k_start = 1799157600000; // 2027-01-05 14:00 UTC

nlohmann::json meeting() {
  return {{"start", k_start},
          {"end", k_start + 3600000},
          {"summary", "Meeting"},
          {"description", "Weekly"}};
}

// One file the desktop was asked to write and open.
struct event_file {
  std::string folder;
  std::string stamp;
  std::string object;
};

// What one call did: the files the desktop was asked to open, and the page's answer.
struct outcome {
  // If the plug-in never replies, `answer` stays empty, which differs from the "null" of a success
  // and the "error: " of a refusal.
  std::vector<event_file> opened;
  std::string answer;
  bool handled = false;
};

// Runs one call against a desktop made of two lambdas: one supplies the fixed id 4f2a, the other
// records what it is asked to open. A non-empty `failure` makes the opening fail with that text.
outcome call_calendar(std::string_view operation, const nlohmann::json &args,
                      std::string failure = {}) {
  outcome out;
  shell::calendar_desktop desktop{
      [] { return std::string("4f2a"); },
      [&out, failure](const std::string &folder, const std::string &stamp,
                      const std::string &object) -> shell::result<bool> {
        // Recorded before the failure is returned, so `opened` counts attempts and not successes.
        out.opened.push_back({folder, stamp, object});
        if (!failure.empty())
          return shell::error{failure};
        return true;
      }};
  auto calendar = shell::make_calendar_plugin(std::move(desktop), "-//Horalo//EN", "horalo");
  const shell::call_site site{"app://localhost", true, "main", "main"};
  const shell::permission_authority permissions;
  {
    // The inner block destroys the responder before `out` is returned, while the variable its
    // callback writes to is still in place.
    shell::responder reply([&](bool ok, nlohmann::json payload) {
      // An error payload must be a JSON string, as get throws on another type.
      out.answer = ok ? payload.dump() : "error: " + payload.get<std::string>();
    });
    out.handled = calendar->handle({operation, args, site, permissions}, reply);
  }
  return out;
}

TEST(calendar_plugin, hands_the_desktop_the_event_s_object_named_after_its_start) {
  const outcome out = call_calendar("add_event", meeting());
  EXPECT_TRUE(out.handled);
  // The desktop's `true` is not passed on: the page hears JSON null.
  EXPECT_EQ(out.answer, "null");
  ASSERT_EQ(out.opened.size(), 1u);
  EXPECT_EQ(out.opened[0].folder, "horalo");
  // The stamp is the start in UTC, the same text as in DTSTART below. The end lies 3600000 ms
  // later, hence 15:00.
  EXPECT_EQ(out.opened[0].stamp, "20270105T140000Z");
  const std::string &object = out.opened[0].object;
  for (const char *line :
       {"BEGIN:VCALENDAR\r\n", "PRODID:-//Horalo//EN\r\n", "UID:4f2a@horalo\r\n",
        "DTSTART:20270105T140000Z\r\n", "DTEND:20270105T150000Z\r\n", "SUMMARY:Meeting\r\n"})
    EXPECT_NE(object.find(line), std::string::npos) << "no " << line << "in\n" << object;
}

TEST(calendar_plugin, refuses_a_malformed_event_before_the_desktop_sees_it) {
  nlohmann::json backwards = meeting();
  backwards["end"] = k_start - 1;
  const struct {
    const char *name;
    nlohmann::json args;
  } cases[] = {{"no arguments", nullptr}, {"ends before it starts", backwards}};
  // A refused event still counts as handled, because the plug-in knows the operation; the refusal
  // travels in the answer.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const outcome out = call_calendar("add_event", c.args);
    EXPECT_TRUE(out.handled);
    EXPECT_TRUE(out.opened.empty());
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(out.answer.rfind("error: ", 0), 0u) << out.answer;
  }
}

TEST(calendar_plugin, passes_on_why_the_calendar_did_not_open) {
  const outcome out = call_calendar("add_event", meeting(), "no application opens text/calendar");
  EXPECT_EQ(out.answer, "error: no application opens text/calendar");
}

TEST(calendar_plugin, leaves_an_unknown_operation_to_the_shell) {
  const outcome out = call_calendar("remove_event", meeting());
  // Returning false leaves the reply to the caller, so the answer is not checked.
  EXPECT_FALSE(out.handled);
  EXPECT_TRUE(out.opened.empty());
}

} // namespace
