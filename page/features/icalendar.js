// An iCalendar object of one event, as calendars import it: times in UTC, so no reader has to know
// the zone's rules (an unknown TZID reads as floating time), CRLF line ends, lines folded at 75
// octets and text escaped. No DOM here.

const FOLD_OCTETS = 75;
const encoder = new TextEncoder();

// 20270105T140000Z
export function utcStamp(at) {
  return new Date(at).toISOString().replace(/[-:]/g, '').replace(/\.\d{3}/, '');
}

// The text with each lone surrogate as U+FFFD, as encoding it in UTF-8 writes it.
export function wellFormed(text) {
  return String(text).replace(/[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g, '\ufffd');
}

// A TEXT value: backslashes, semicolons and commas escaped, every line break as \n, and the
// control characters a content line may not hold dropped.
export function escapeText(text) {
  return wellFormed(text)
    .replace(/\r\n|\r|\n/g, '\n')
    // eslint-disable-next-line no-control-regex -- these are exactly the characters to drop
    .replace(/[\u0000-\u0008\u000b-\u001f\u007f]/g, '')
    .replace(/[\\;,]/g, (c) => '\\' + c)
    .replace(/\n/g, '\\n');
}

// Splits a content line into lines of at most 75 octets, each after the first led by a space, and
// never inside a character.
export function foldLine(line) {
  const parts = [];
  let current = '';
  let octets = 0;
  for (const char of line) {
    const size = encoder.encode(char).length;
    if (octets + size > FOLD_OCTETS) {
      parts.push(current);
      current = ' ';
      octets = 1;
    }
    current += char;
    octets += size;
  }
  parts.push(current);
  return parts.join('\r\n');
}

/**
 * The calendar object of one event from `start` to `end` (ms since the epoch), made at `stamp`:
 * { start, end, summary, description, uid, stamp, product }.
 */
export function eventCalendar({ start, end, summary, description, uid, stamp, product }) {
  const lines = [
    'BEGIN:VCALENDAR',
    'VERSION:2.0',
    'PRODID:' + escapeText(product),
    'CALSCALE:GREGORIAN',
    'METHOD:PUBLISH',
    'BEGIN:VEVENT',
    'UID:' + escapeText(uid),
    'DTSTAMP:' + utcStamp(stamp),
    'DTSTART:' + utcStamp(start),
    'DTEND:' + utcStamp(end),
    'SUMMARY:' + escapeText(summary),
    'DESCRIPTION:' + escapeText(description),
    'END:VEVENT',
    'END:VCALENDAR',
  ];
  return lines.map(foldLine).join('\r\n') + '\r\n';
}

// meeting-2027-01-05-1400.ics, after the span's start on the clock of the zone the planner shows.
export function eventFileName(wall) {
  const two = (n) => String(n).padStart(2, '0');
  return `meeting-${String(wall.year).padStart(4, '0')}-${two(wall.month)}-${two(wall.day)}-${two(wall.hour)}${two(wall.minute)}.ics`;
}
