// Wall clocks of any zone, read and set through the engine's own zone rules.

const DAY_MS = 86400000;
// Date's own range is ±8.64e15 ms; a day's margin keeps the neighbouring readings inside it.
const LIMIT_MS = 8.64e15 - 2 * DAY_MS;

const readers = new Map();

function readerFor(zone) {
  let reader = readers.get(zone);
  if (!reader) {
    reader = new Intl.DateTimeFormat('en-US', {
      timeZone: zone, hourCycle: 'h23', year: 'numeric', month: 'numeric', day: 'numeric',
      hour: 'numeric', minute: 'numeric', second: 'numeric',
    });
    readers.set(zone, reader);
  }
  return reader;
}

// The wall clock of `zone` at `instant`: year, month (1-12), day, hour, minute, second, ms.
export function wallOf(zone, instant) {
  const wall = { year: 0, month: 0, day: 0, hour: 0, minute: 0, second: 0, ms: ((instant % 1000) + 1000) % 1000 };
  for (const part of readerFor(zone).formatToParts(instant)) {
    if (part.type in wall) wall[part.type] = Number(part.value);
  }
  wall.hour %= 24;
  return wall;
}

// The instant at which a UTC clock would read `wall`; years below 100 stay themselves.
function utcOf(wall) {
  const date = new Date(Date.UTC(2000, 0, 1, wall.hour ?? 0, wall.minute ?? 0, wall.second ?? 0, wall.ms ?? 0));
  date.setUTCFullYear(wall.year, wall.month - 1, wall.day);
  return date.getTime();
}

function offsetAt(zone, instant) {
  return utcOf(wallOf(zone, instant)) - instant;
}

export function isRealDate({ year, month, day }) {
  if (![year, month, day].every(Number.isInteger) || year < 1 || year > 9999) return false;
  const date = new Date(utcOf({ year, month, day }));
  return date.getUTCMonth() === month - 1 && date.getUTCDate() === day;
}

export function addDays({ year, month, day }, days) {
  const date = new Date(utcOf({ year, month, day }) + days * DAY_MS);
  return { year: date.getUTCFullYear(), month: date.getUTCMonth() + 1, day: date.getUTCDate() };
}

// 0 for Sunday to 6 for Saturday.
export function weekdayOf(date) {
  return new Date(utcOf(date)).getUTCDay();
}

export function daysBetween(from, to) {
  return Math.round((utcOf(to) - utcOf(from)) / DAY_MS);
}

/**
 * The instant at which `zone`'s clock reads `wall`, resolved as calendars do: of a time the clock
 * shows twice the first, and a time the clock skips moves forward by the skipped span (02:30 on
 * the spring-forward day of New York is 03:30). Gives { instant, gapMs }, or null out of range.
 */
export function instantOfWall(zone, wall) {
  const local = utcOf(wall);
  if (!Number.isFinite(local) || Math.abs(local) > LIMIT_MS) return null;
  const before = offsetAt(zone, local - DAY_MS);
  const after = offsetAt(zone, local + DAY_MS);
  const found = [];
  for (const offset of new Set([before, offsetAt(zone, local), after])) {
    const instant = local - offset;
    if (offsetAt(zone, instant) === offset) found.push(instant);
  }
  if (found.length > 0) return { instant: Math.min(...found), gapMs: 0 };
  return { instant: local - before, gapMs: after - before };
}

// The next (direction 1) or previous (-1) instant at which the zone's clock reads a whole multiple
// of `minutes` within its hour or day: 14:05 steps to 14:15 or 14:00 by quarters.
export function stepToWall(zone, instant, minutes, direction) {
  const wall = wallOf(zone, instant);
  const unitMs = minutes * 60000;
  const into = ((wall.hour * 60 + wall.minute) % minutes) * 60000 + wall.second * 1000 + wall.ms;
  if (direction > 0) return instant - into + unitMs;
  return into > 0 ? instant - into : instant - unitMs;
}

// The same wall time `days` later in the zone, or null out of range.
export function shiftDays(zone, instant, days) {
  const wall = wallOf(zone, instant);
  const resolved = instantOfWall(zone, { ...wall, ...addDays(wall, days) });
  return resolved && resolved.instant;
}
