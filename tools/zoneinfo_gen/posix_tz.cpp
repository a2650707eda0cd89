#include "posix_tz.h"

#include "civil.h"

#include <cctype>

namespace zoneinfo_gen {
namespace {

class scanner {
public:
  explicit scanner(std::string_view text) : m_text(text) {}

  bool done() const { return m_pos == m_text.size(); }
  char peek() const { return done() ? '\0' : m_text[m_pos]; }
  bool take(char c) {
    if (peek() != c)
      return false;
    ++m_pos;
    return true;
  }

  // "<+0530>" or at least three letters.
  bool name() {
    if (take('<')) {
      const auto start = m_pos;
      while (!done() &&
             (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '+' || peek() == '-'))
        ++m_pos;
      return m_pos - start >= 3 && take('>');
    }
    const auto start = m_pos;
    while (!done() && std::isalpha(static_cast<unsigned char>(peek())))
      ++m_pos;
    return m_pos - start >= 3;
  }

  std::optional<int> number(int max) {
    if (!std::isdigit(static_cast<unsigned char>(peek())))
      return std::nullopt;
    int value = 0;
    while (std::isdigit(static_cast<unsigned char>(peek()))) {
      value = value * 10 + (m_text[m_pos++] - '0');
      if (value > max)
        return std::nullopt;
    }
    return value;
  }

  // [+-]hh[:mm[:ss]] in seconds; `max_hours` is 24 for offsets and 167 for rule times.
  std::optional<std::int32_t> duration(int max_hours) {
    const bool negative = take('-');
    if (!negative)
      take('+');
    const auto hours = number(max_hours);
    if (!hours)
      return std::nullopt;
    std::int32_t seconds = *hours * 3600;
    for (const int unit : {60, 1}) {
      if (!take(':'))
        break;
      const auto part = number(59);
      if (!part)
        return std::nullopt;
      seconds += *part * unit;
    }
    return negative ? -seconds : seconds;
  }

  std::optional<posix_rule_date> rule_date() {
    if (!take('M'))
      return std::nullopt;
    const auto month = number(12);
    if (!month || *month < 1 || !take('.'))
      return std::nullopt;
    const auto week = number(5);
    if (!week || *week < 1 || !take('.'))
      return std::nullopt;
    const auto weekday = number(6);
    if (!weekday)
      return std::nullopt;
    posix_rule_date date{*month, *week, *weekday, 7200};
    if (take('/')) {
      const auto time = duration(167);
      if (!time)
        return std::nullopt;
      date.time = *time;
    }
    return date;
  }

private:
  std::string_view m_text;
  std::size_t m_pos = 0;
};

} // namespace

shell::result<posix_tz> parse_posix_tz(std::string_view text) {
  scanner in(text);
  posix_tz tz;
  const auto bad = [&](const char *what) {
    return shell::error{std::string(what) + " in TZ string \"" + std::string(text) + "\""};
  };

  if (!in.name())
    return bad("no standard-time name");
  const auto std_offset = in.duration(24);
  if (!std_offset)
    return bad("no standard-time offset");
  // TZ strings count offsets west of UTC.
  tz.std_utoff = -*std_offset;
  if (in.done())
    return tz;

  if (!in.name())
    return bad("no daylight-time name");
  posix_dst dst;
  dst.utoff = tz.std_utoff + 3600;
  if (in.peek() != ',') {
    const auto dst_offset = in.duration(24);
    if (!dst_offset)
      return bad("a malformed daylight-time offset");
    dst.utoff = -*dst_offset;
  }
  if (!in.take(','))
    return bad("no daylight-time rule");
  const auto start = in.rule_date();
  const auto end = in.take(',') ? in.rule_date() : std::nullopt;
  if (!start || !end)
    return bad("a rule date other than Mm.w.d");
  if (!in.done())
    return bad("trailing text");
  dst.start = *start;
  dst.end = *end;
  tz.dst = dst;
  return tz;
}

std::int64_t rule_instant(const posix_rule_date &date, std::int64_t year,
                          std::int32_t utoff_before) {
  const std::int64_t first = days_from_civil(year, date.month, 1);
  std::int64_t day = (date.weekday - weekday_from_days(first) + 7) % 7 + 7 * (date.week - 1);
  if (day >= month_length(year, date.month))
    day -= 7;
  return (first + day) * k_seconds_per_day + date.time - utoff_before;
}

} // namespace zoneinfo_gen
