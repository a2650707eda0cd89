// The words a chosen meeting span is copied in: one line per zone for a message or a calendar's
// notes, and one line for a chat. A span that crosses midnight in a zone says the day there.
import { getFormatter, wallOf } from '../core/zone_time.js';

const DAY_OPTIONS = Object.freeze({ weekday: 'short', day: 'numeric', month: 'short' });
const WEEKDAY_OPTIONS = Object.freeze({ weekday: 'short' });

// "Mon 5 Jan" from the formatter's parts: engines differ on the comma after the weekday.
function dayText(tz, at) {
  const parts = Object.fromEntries(getFormatter(tz, DAY_OPTIONS).formatToParts(at).map((part) => [part.type, part.value]));
  return `${parts.weekday} ${parts.day} ${parts.month}`;
}

function sameDay(a, b) {
  return a.year === b.year && a.month === b.month && a.day === b.day;
}

// Whether the span's last minute falls on another day than its first: an end at midnight is the
// end of the first day.
function crossesMidnight(tz, start, end) {
  return !sameDay(wallOf(tz, start), wallOf(tz, end - 1));
}

/**
 * "Mon 5 Jan, 14:00-16:00 London" for each zone, a line each; a span past a zone's midnight reads
 * "Mon 5 Jan, 23:00-Tue 6 Jan, 01:00 Kolkata". `speak` gives a zone's name and an instant's time
 * in it as the board shows them: { name(tz), time(tz, at) }.
 */
export function spanLines(zones, start, end, speak) {
  return zones.map((tz) => {
    const day = (at) => dayText(tz, at);
    const until = crossesMidnight(tz, start, end) ? day(end) + ', ' + speak.time(tz, end) : speak.time(tz, end);
    return `${day(start)}, ${speak.time(tz, start)}-${until} ${speak.name(tz)}`;
  }).join('\n');
}

/**
 * "14:00-16:00 London / 09:00-11:00 New York / 19:30-21:30 Kolkata": the first zone's day is the
 * chat's day, so another zone names its weekday where its span starts on another day or crosses
 * midnight.
 */
export function spanChatLine(zones, start, end, speak) {
  const weekday = (tz, at) => getFormatter(tz, WEEKDAY_OPTIONS).format(at) + ' ';
  const firstDay = zones.length > 0 ? wallOf(zones[0], start) : null;
  return zones.map((tz) => {
    const from = (firstDay && sameDay(wallOf(tz, start), firstDay) ? '' : weekday(tz, start)) + speak.time(tz, start);
    const until = (crossesMidnight(tz, start, end) ? weekday(tz, end) : '') + speak.time(tz, end);
    return `${from}-${until} ${speak.name(tz)}`;
  }).join(' / ');
}
