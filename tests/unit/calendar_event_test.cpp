// The event the page hands to the desktop's calendar: which calls are refused, and the calendar
// object written for the rest.

#include "calendar_event.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using nlohmann::json;

// 2027-01-05T14:00:00Z and two hours later.
constexpr std::int64_t k_start = 1799157600000;
constexpr std::int64_t k_end = k_start + 2 * 3600000;

// A valid set of arguments. The tests change one field at a time, so a refusal can be traced to
// that field.
json event_args() {
  return {{"start", k_start},
          {"end", k_end},
          {"summary", "Meeting"},
          {"description", "Tue 5 Jan, 14:00-16:00 London"}};
}

// One malformed call and the text its refusal must contain; the full wording is left free.
struct refusal_case {
  std::string_view name;
  json args;
  std::string_view reason; // a part of the refusal
};

TEST(calendar_event, calls_out_of_shape_are_refused_with_a_reason) {
  // Adds the key or replaces its value in a fresh copy, so the rows do not affect each other.
  const auto with = [](std::string_view key, json value) {
    json args = event_args();
    args[std::string(key)] = std::move(value);
    return args;
  };
  const auto without = [](std::string_view key) {
    json args = event_args();
    args.erase(std::string(key));
    return args;
  };
  // The limits are probed one step outside: 253402300800000 is the first millisecond after the
  // year 9999, and -62135596800001 the last before the year 1. Both rows also break the 31-day
  // limit, yet expect the complaint about the field, so each field is checked before the span. The
  // 31-day product needs LL because 2,678,400,000 does not fit a 32-bit int.
  const std::vector<refusal_case> cases{
      {"not an object", json::array({k_start, k_end}), "must be an object"},
      {"null", json(), "must be an object"},
      {"a path beside the fields", with("path", "/tmp/x.ics"), "may not have: path"},
      {"a file name beside the fields", with("name", "../../x.ics"), "may not have: name"},
      {"no start", without("start"), "has no `start`"},
      {"no end", without("end"), "has no `end`"},
      {"no summary", without("summary"), "`summary` must be a string"},
      {"no description", without("description"), "`description` must be a string"},
      {"start as text", with("start", "2027-01-05T14:00Z"), "`start` is not a whole number"},
      {"a fraction of a ms", with("start", 1.5), "`start` is not a whole number"},
      {"past the year 9999", with("end", 253402300800000), "`end` is not a whole number"},
      {"before the year 1", with("start", -62135596800001), "`start` is not a whole number"},
      {"no span", with("end", k_start), "end after it starts"},
      {"backwards", with("end", k_start - 3600000), "end after it starts"},
      {"longer than 31 days", with("end", k_start + 31LL * 86400000 + 1), "within 31 days"},
      {"a summary of numbers", with("summary", 7), "`summary` must be a string"},
      {"a summary past its limit", with("summary", std::string(1025, 'a')), "longer than 1024"},
      {"a description past its limit", with("description", std::string(1024 * 1024 + 1, 'a')),
       "longer than 1048576"},
  };
  for (const refusal_case &c : cases) {
    SCOPED_TRACE(c.name);
    const shell::calendar_event_reading reading = shell::read_calendar_event(c.args);
    EXPECT_FALSE(reading.event.has_value());
    EXPECT_NE(reading.refusal.find(c.reason), std::string::npos) << reading.refusal;
  }
}

TEST(calendar_event, fields_in_shape_are_read) {
  json args = event_args();
  // Exactly 31 days is still accepted; one millisecond more is refused above. A double holds this
  // value exactly, so a float counts as whole when it has no fraction, unlike the 1.5 above.
  args["end"] = static_cast<double>(k_start + 31LL * 86400000); // whole, written as a float
  const shell::calendar_event_reading reading = shell::read_calendar_event(args);
  ASSERT_TRUE(reading.event.has_value()) << reading.refusal;
  EXPECT_EQ(reading.event->start_ms, k_start);
  EXPECT_EQ(reading.event->end_ms, k_start + 31LL * 86400000);
  EXPECT_EQ(reading.event->summary, "Meeting");
}

struct stamp_case {
  std::int64_t ms;
  std::string_view stamp;
};

TEST(calendar_event, stamps_are_utc_to_the_second) {
  // Milliseconds are dropped by rounding down, not toward zero: -1 belongs to the last second of
  // 1969, and the final 999 ms of the year 9999 stay in its last second. The year 2000 row checks
  // a leap day in a century year.
  const std::vector<stamp_case> cases{
      {k_start, "20270105T140000Z"},
      {0, "19700101T000000Z"},
      {-1, "19691231T235959Z"},
      {951782400000, "20000229T000000Z"},
      {253402300799999, "99991231T235959Z"},
      {-62135596800000, "00010101T000000Z"},
  };
  for (const stamp_case &c : cases)
    EXPECT_EQ(shell::utc_stamp(c.ms), c.stamp) << c.ms;
}

// The content lines of an object, unfolded, after checking each physical line's ending and size.
std::vector<std::string> unfolded_lines(const std::string &object) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < object.size()) {
    const std::size_t end = object.find("\r\n", at);
    // A gtest ASSERT needs a function returning void, so this expects and then breaks. Going on
    // with npos would wrap `at` round to 1 and scan the text again.
    EXPECT_NE(end, std::string::npos) << "a line without CRLF";
    if (end == std::string::npos)
      break;
    const std::string line = object.substr(at, end - at);
    // The limit counts bytes, not characters, including the blank that opens a folded line but not
    // the CRLF.
    EXPECT_LE(line.size(), 75u) << line;
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare CR or LF";
    // A fold never cuts a UTF-8 sequence: no physical line starts with a continuation byte.
    const std::size_t first = line.starts_with(' ') ? 1 : 0;
    if (line.size() > first) {
      // UTF-8 continuation bytes have the top bits 10. The euro sign is E2 82 AC, so a line
      // opening with 82 would give 0x80 here.
      EXPECT_NE(static_cast<unsigned char>(line[first]) & 0xc0, 0x80) << line;
    }
    // Only the one blank that marks the fold is removed; further blanks belong to the text. A
    // blank at the very start of the object has no line to join and is kept as a line of its own.
    if (line.starts_with(' ') && !lines.empty())
      lines.back() += line.substr(1);
    else
      lines.push_back(line);
    at = end + 2;
  }
  return lines;
}

struct text_case {
  std::string_view name;
  std::string description;
  std::string written; // the DESCRIPTION value, unfolded
};

TEST(calendar_event, objects_are_folded_and_escaped) {
  const std::string long_name(3000, 'x');
  const std::string wide(200, '\0');
  // Three hundred bytes need several folds. A continuation line has room for 74 bytes after its
  // blank, which is 24 euro signs and 2 bytes over, so cutting by byte count alone would split a
  // character.
  std::string euros;
  for (int i = 0; i < 100; ++i)
    euros += "€";
  // A CRLF pair becomes one escaped break, not two. The last row shows why escaping matters: text
  // holding line breaks must stay inside DESCRIPTION and cannot close the event or open another.
  const std::vector<text_case> cases{
      {"plain", "14:00-16:00 London", "14:00-16:00 London"},
      {"commas, semicolons and backslashes", "a,b;c\\d", "a\\,b\\;c\\\\d"},
      {"line breaks of every kind", "a\r\nb\nc\rd", "a\\nb\\nc\\nd"},
      {"control characters dropped, tabs kept", std::string("a\x01\x1b\tb\x7f", 6), "a\tb"},
      {"NUL bytes dropped", "a" + wide + "b", "ab"},
      {"thousands of characters", long_name, long_name},
      {"three-byte characters across folds", euros, euros},
      {"a line-break injection", "x\r\nEND:VEVENT\r\nBEGIN:VEVENT",
       "x\\nEND:VEVENT\\nBEGIN:VEVENT"},
  };
  for (const text_case &c : cases) {
    SCOPED_TRACE(c.name);
    // The creation time passed below is 0, which gives the fixed DTSTAMP of 1970 and keeps the
    // expected lines independent of the real clock.
    const shell::calendar_event event{k_start, k_end, "Meeting", c.description};
    const std::string object = shell::calendar_object(event, "-//Horalo//Test//EN", "u1@horalo", 0);
    const std::vector<std::string> lines = unfolded_lines(object);
    const std::vector<std::string> expected{
        "BEGIN:VCALENDAR",
        "VERSION:2.0",
        "PRODID:-//Horalo//Test//EN",
        "CALSCALE:GREGORIAN",
        "METHOD:PUBLISH",
        "BEGIN:VEVENT",
        "UID:u1@horalo",
        "DTSTAMP:19700101T000000Z",
        "DTSTART:20270105T140000Z",
        "DTEND:20270105T160000Z",
        "SUMMARY:Meeting",
        "DESCRIPTION:" + c.written,
        "END:VEVENT",
        "END:VCALENDAR",
    };
    // The whole list is compared, so a missing, extra or reordered line fails as well.
    EXPECT_EQ(lines, expected);
  }
}

} // namespace
