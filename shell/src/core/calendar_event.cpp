/*
 * Turns a bridge call's JSON arguments into a checked event and writes that event as iCalendar
 * text. read_calendar_event stops at the first broken rule and returns its reason, so an event it
 * yields has both times in range and its end after its start. calendar_object tests nothing itself
 * and relies on that. It escapes each text before folding the line, because escape_text would turn
 * the line breaks that fold inserts into literal text. Nothing is kept between calls.
 */
#include "calendar_event.h"

#include "utf8.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <tuple>

namespace shell {
namespace {

// 0001-01-01T00:00:00Z and 9999-12-31T23:59:59.999Z.
constexpr std::int64_t k_earliest_ms = -62135596800000;
constexpr std::int64_t k_latest_ms = 253402300799999;
// 2,678,400,000 ms, more than a 32-bit int holds, so the product starts from a long long.
constexpr std::int64_t k_longest_span_ms = 31LL * 24 * 60 * 60 * 1000;
constexpr std::size_t k_summary_bytes = 1024;
constexpr std::size_t k_description_bytes = 1024 * 1024;
constexpr std::size_t k_fold_octets = 75;
constexpr std::array<std::string_view, 4> k_fields{"start", "end", "summary", "description"};

std::optional<std::int64_t> whole_ms(const nlohmann::json &value) {
  if (value.is_number_integer())
    return value.get<std::int64_t>();
  // The page's numbers travel as JSON numbers; a whole one may arrive written as a float.
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // The range is tested before the cast, since converting a double outside the integer's range
    // is undefined; NaN fails these comparisons too. A fraction shows up in the round trip: 1.5
    // casts to 1, which differs from 1.5, and is refused.
    if (number >= static_cast<double>(k_earliest_ms) &&
        number <= static_cast<double>(k_latest_ms) &&
        number == static_cast<double>(static_cast<std::int64_t>(number)))
      return static_cast<std::int64_t>(number);
  }
  return std::nullopt;
}

calendar_event_reading refuse(std::string reason) { return {std::nullopt, std::move(reason)}; }

// A TEXT value: line breaks as \n, backslashes, semicolons and commas escaped, and the control
// characters a content line may not hold dropped.
std::string escape_text(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      // A CR LF pair is one line break, so its LF is skipped here; a lone CR counts as a break as
      // well.
      if (i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
      escaped += "\\n";
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\\' || c == ';' || c == ',') {
      escaped += '\\';
      escaped += c;
    } else if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) {
      // Tab is kept. The cast in the test matters where char is signed: bytes from 0x80 up would
      // be negative there, count as below 0x20 and be dropped, destroying non-ASCII text.
      continue;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// The line cut into pieces of at most 75 octets, each after the first led by a space, never
// inside a UTF-8 sequence.
std::string fold(std::string_view line) {
  std::string folded;
  std::size_t octets = 0;
  for (std::size_t i = 0; i < line.size();) {
    // Continuation bytes have the form 10xxxxxx; taking them along with their lead byte makes each
    // step one whole character.
    std::size_t length = 1;
    while (i + length < line.size() &&
           (static_cast<unsigned char>(line[i + length]) & 0xc0) == 0x80)
      ++length;
    if (octets + length > k_fold_octets) {
      folded += "\r\n ";
      // The leading space counts towards the next piece, which leaves 74 octets for text: a line
      // of 200 ASCII characters is cut into 75, 74 and 51.
      octets = 1;
    }
    folded.append(line.substr(i, length));
    octets += length;
    i += length;
  }
  return folded;
}

} // namespace

calendar_event_reading read_calendar_event(const nlohmann::json &args) {
  if (!args.is_object())
    return refuse("the event must be an object of start, end, summary and description");
  // Unknown fields are refused rather than ignored, and before any value is read.
  for (const auto &[key, value] : args.items()) {
    bool known = false;
    for (std::string_view field : k_fields)
      known = known || key == field;
    if (!known)
      return refuse("the event has a field it may not have: " + to_valid_utf8(key));
  }
  calendar_event event;
  // The first letter is enough to tell the two fields apart when the value is stored below.
  for (const char *field : {"start", "end"}) {
    const auto found = args.find(field);
    if (found == args.end())
      return refuse(std::string("the event has no `") + field + "`");
    const std::optional<std::int64_t> ms = whole_ms(*found);
    if (!ms || *ms < k_earliest_ms || *ms > k_latest_ms)
      return refuse(std::string("the event's `") + field +
                    "` is not a whole number of ms in the years 1 to 9999");
    (field[0] == 's' ? event.start_ms : event.end_ms) = *ms;
  }
  // Both times have passed the range test, so the subtraction cannot overflow. Equal times are
  // refused; a span of exactly 31 days is accepted.
  if (event.end_ms <= event.start_ms || event.end_ms - event.start_ms > k_longest_span_ms)
    return refuse("the event must end after it starts, within 31 days");
  for (const auto &[field, limit, text] :
       {std::tuple{"summary", k_summary_bytes, &event.summary},
        std::tuple{"description", k_description_bytes, &event.description}}) {
    const auto found = args.find(field);
    if (found == args.end() || !found->is_string())
      return refuse(std::string("the event's `") + field + "` must be a string");
    const auto &value = found->get_ref<const std::string &>();
    // The limit applies to the bytes as received, before to_valid_utf8 runs. An empty string
    // passes, a missing one does not.
    if (value.size() > limit)
      return refuse(std::string("the event's `") + field + "` is longer than " +
                    std::to_string(limit) + " bytes");
    *text = to_valid_utf8(value);
  }
  return {std::move(event), {}};
}

std::string utc_stamp(std::int64_t ms) {
  using namespace std::chrono;
  const sys_time<milliseconds> at{milliseconds(ms)};
  // Rounding down, not towards zero, keeps times before 1970 right: -1 ms falls on 1969-12-31 with
  // 23:59:59 left over. Fractions of a second are dropped.
  const sys_days day = floor<days>(at);
  const year_month_day date{day};
  const hh_mm_ss time{floor<seconds>(at - day)};
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%04d%02u%02uT%02d%02d%02dZ",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return text.data();
}

std::string calendar_object(const calendar_event &event, std::string_view product,
                            std::string_view uid, std::int64_t stamp_ms) {
  const std::array<std::string, 14> lines{
      "BEGIN:VCALENDAR",
      "VERSION:2.0",
      "PRODID:" + escape_text(product),
      "CALSCALE:GREGORIAN",
      "METHOD:PUBLISH",
      "BEGIN:VEVENT",
      "UID:" + escape_text(uid),
      "DTSTAMP:" + utc_stamp(stamp_ms),
      "DTSTART:" + utc_stamp(event.start_ms),
      "DTEND:" + utc_stamp(event.end_ms),
      "SUMMARY:" + escape_text(event.summary),
      "DESCRIPTION:" + escape_text(event.description),
      "END:VEVENT",
      "END:VCALENDAR",
  };
  std::string object;
  // The line end is added after folding, so it does not count towards the 75 octets, and the last
  // line gets one too.
  for (const std::string &line : lines)
    object += fold(line) + "\r\n";
  return object;
}

} // namespace shell
