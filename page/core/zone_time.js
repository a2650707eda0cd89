// Zone arithmetic for the board, its feature modules and the helpers that run them outside a
// page: a zone's wall clock and offset at an instant, the instant of a wall clock, offset texts,
// names from an identifier and weekday names. Everything is read through the engine's own zone
// rules, with one formatter cache for all of it. No DOM here: helpers run this module bare.

export const MINUTE_MS = 60000;
export const HOUR_MS = 3600000;
export const DAY_MS = 86400000;
// Date's own range is ±8.64e15 ms; a day's margin keeps the neighbouring readings inside it.
const LIMIT_MS = 8.64e15 - 2 * DAY_MS;

// In the order of Date's getUTCDay, Sunday first.
export const WEEKDAY_NAMES = ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'];

const WALL_OPTIONS = Object.freeze({
  hourCycle: 'h23', year: 'numeric', month: 'numeric', day: 'numeric', hour: 'numeric', minute: 'numeric', second: 'numeric',
});

// Every formatter the page makes, by zone and options. The board also shows this map as its state's
// formatter cache.
export const formatters = new Map();

export function getFormatter(tz, options) {
  const key = tz + '-' + JSON.stringify(options);
  let formatter = formatters.get(key);
  if (!formatter) {
    formatter = new Intl.DateTimeFormat('en-GB', { ...options, timeZone: tz });
    formatters.set(key, formatter);
  }
  return formatter;
}

// The wall clock of `tz` at `instant`: year, month (1-12), day, hour (0-23), minute, second, ms.
export function wallOf(tz, instant) {
  const wall = { year: 0, month: 0, day: 0, hour: 0, minute: 0, second: 0, ms: ((instant % 1000) + 1000) % 1000 };
  for (const part of getFormatter(tz, WALL_OPTIONS).formatToParts(instant)) {
    if (part.type in wall) wall[part.type] = Number(part.value);
  }
  wall.hour %= 24;
  return wall;
}

// The instant at which a UTC clock would read `wall`; years below 100 stay themselves.
function utcOf(wall) {
  if (wall.year >= 100) return Date.UTC(wall.year, wall.month - 1, wall.day, wall.hour ?? 0, wall.minute ?? 0, wall.second ?? 0, wall.ms ?? 0);
  const date = new Date(Date.UTC(2000, 0, 1, wall.hour ?? 0, wall.minute ?? 0, wall.second ?? 0, wall.ms ?? 0));
  date.setUTCFullYear(wall.year, wall.month - 1, wall.day);
  return date.getTime();
}

// How far the zone's clock is ahead of UTC at the instant, in ms (seconds included, as some old
// local mean times have them); NaN when the engine cannot read the zone.
export function offsetAt(tz, instant) {
  return offsetOfWall(wallOf(tz, instant), instant);
}

// The same from a wall clock already read at that instant, so a caller that needs both reads once.
export function offsetOfWall(wall, instant) {
  return utcOf(wall) - instant;
}

// The same in whole minutes, as the board shows offsets.
export function offsetMinutesAt(tz, instant) {
  return Math.round(offsetAt(tz, instant) / MINUTE_MS);
}

// Whole hours read "+9"; any other offset keeps its minutes, "+5:30", so India is not "+6".
export function offsetText(minutes) {
  const size = Math.abs(minutes);
  const rest = size % 60;
  return (minutes < 0 ? '-' : '+') + Math.floor(size / 60) + (rest ? ':' + String(rest).padStart(2, '0') : '');
}

// Wall times belong to no zone, so their formatters stay out of the zones' cache: one per form.
const wallFormatters = new WeakMap();

function wallFormatter(options) {
  let formatter = wallFormatters.get(options);
  if (!formatter) {
    formatter = new Intl.DateTimeFormat('en-GB', { ...options, timeZone: 'UTC' });
    wallFormatters.set(options, formatter);
  }
  return formatter;
}

// A time of day in the board's form for `options` ("02:30" or "2:30 am"), for wall times that no
// instant shows, such as one a clock skips.
export function wallTimeText(hour, minute, options) {
  return wallFormatter(options).format(Date.UTC(2000, 0, 1, hour, minute));
}

// From the Gregorian reform on (a day's margin for the zones' offsets) every engine's calendar
// counts days as Date does, so a zone's wall clock formatted as UTC's reads as the zone's own
// formatter writes it. Earlier dates keep the zone's own formatter: a year before 1 reads as a
// year of an era, which a wall clock does not carry, and engines have differed on the calendar.
const SHARED_FORMS_FROM_MS = Date.UTC(1582, 9, 16);

// `tz` at `instant` in the form of `options`. Every zone shares one formatter per form, so a zone
// needs only the formatter that reads its wall clock; pass `wall` when it has been read already.
export function zoneText(tz, instant, options, wall = null) {
  if (!(instant >= SHARED_FORMS_FROM_MS)) return getFormatter(tz, options).format(instant);
  return wallFormatter(options).format(utcOf(wall ?? wallOf(tz, instant)));
}

// "UTC+5:30", "UTC-3", "UTC+0".
export function utcOffsetText(minutes) {
  return 'UTC' + offsetText(minutes);
}

// A zone identifier's city: its last segment with spaces for underscores ("Port of Spain").
export function cityOf(tz) {
  return tz.slice(tz.lastIndexOf('/') + 1).replace(/_/g, ' ');
}

// The engine's collation, by which the board orders its rows, orders printable ASCII like this,
// letters blind to case; where nothing else differs, shorter text first, then lower case before
// upper. Zones' city names are ASCII, so comparing them here keeps ICU's collation data out of the
// page and its helpers; other text asks a collator, made when first needed.
const ASCII_ORDER = " _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$0123456789abcdefghijklmnopqrstuvwxyz";
const ASCII_WEIGHT = new Uint8Array(128);
for (let i = 0; i < ASCII_ORDER.length; i++) {
  ASCII_WEIGHT[ASCII_ORDER.charCodeAt(i)] = i + 1;
  ASCII_WEIGHT[ASCII_ORDER[i].toUpperCase().charCodeAt(0)] = i + 1;
}
let collator = null;
const byCollator = (a, b) => (collator ??= new Intl.Collator()).compare(a, b);

// Negative, zero or positive as city name `a` sorts before, with or after `b`.
export function compareCityNames(a, b) {
  const length = Math.min(a.length, b.length);
  for (let i = 0; i < length; i++) {
    const x = ASCII_WEIGHT[a.charCodeAt(i)];
    const y = ASCII_WEIGHT[b.charCodeAt(i)];
    // A character outside printable ASCII has no weight here.
    if (!x || !y) return byCollator(a, b);
    if (x !== y) return x - y;
  }
  const longer = a.length > b.length ? a : b;
  for (let i = length; i < longer.length; i++) if (!ASCII_WEIGHT[longer.charCodeAt(i)]) return byCollator(a, b);
  if (a.length !== b.length) return a.length - b.length;
  for (let i = 0; i < length; i++) if (a[i] !== b[i]) return a[i] > b[i] ? -1 : 1;
  return 0;
}

// A zone identifier's region: its first segment when it has more than one ("America"), else "".
export function regionOf(tz) {
  const slash = tz.indexOf('/');
  return slash < 0 ? '' : tz.slice(0, slash);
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
 * The instant at which `tz`'s clock reads `wall`, resolved as calendars do: of a time the clock
 * shows twice the first, and a time the clock skips moves forward by the skipped span (02:30 on
 * the spring-forward day of New York is 03:30). Gives { instant, gapMs }, or null out of range.
 */
export function instantOfWall(tz, wall) {
  const local = utcOf(wall);
  if (!Number.isFinite(local) || Math.abs(local) > LIMIT_MS) return null;
  const before = offsetAt(tz, local - DAY_MS);
  const after = offsetAt(tz, local + DAY_MS);
  const found = [];
  for (const offset of new Set([before, offsetAt(tz, local), after])) {
    const instant = local - offset;
    if (offsetAt(tz, instant) === offset) found.push(instant);
  }
  if (found.length > 0) return { instant: Math.min(...found), gapMs: 0 };
  return { instant: local - before, gapMs: after - before };
}

// The next (direction 1) or previous (-1) instant at which the zone's clock reads a whole multiple
// of `minutes` within its hour or day: 14:05 steps to 14:15 or 14:00 by quarters. Across a change of
// the clocks the step lands where the clock really shows such a time: on the night Lord Howe's
// clocks go back from 02:00 to 01:30, an hour's step from the first 01:30 lands on 02:00.
export function stepToWall(tz, instant, minutes, direction) {
  const pastMark = (wall) => ((wall.hour * 60 + wall.minute) % minutes) * MINUTE_MS + wall.second * 1000 + wall.ms;
  const wall = wallOf(tz, instant);
  const into = pastMark(wall);
  const unitMs = minutes * MINUTE_MS;
  // Without a change of offset in between, the mark is the elapsed time away.
  const elapsed = direction > 0 ? instant - into + unitMs : (into > 0 ? instant - into : instant - unitMs);
  if (pastMark(wallOf(tz, elapsed)) === 0) return elapsed;
  // Otherwise the marks of the wall clock in turn, passing over those the clock skips.
  const startOfDay = instantOfWall('UTC', { ...wall, hour: 0, minute: 0, second: 0, ms: 0 }).instant;
  let mark = Math.floor((wall.hour * 60 + wall.minute) / minutes) * minutes;
  if (direction > 0 || into === 0) mark += direction * minutes;
  for (let tries = 0; tries < 8; tries += 1, mark += direction * minutes) {
    const markWall = wallOf('UTC', startOfDay + mark * MINUTE_MS);
    const resolved = instantOfWall(tz, markWall);
    if (!resolved || resolved.gapMs > 0) continue;
    if (direction > 0 ? resolved.instant > instant : resolved.instant < instant) return resolved.instant;
  }
  return elapsed;
}

// The same wall time `days` later in the zone, or null out of range.
export function shiftDays(tz, instant, days) {
  const wall = wallOf(tz, instant);
  const resolved = instantOfWall(tz, { ...wall, ...addDays(wall, days) });
  return resolved && resolved.instant;
}

// The tz database's abbreviations by zone over time: a zone's eras in order, each the instant it
// starts (seconds since 1970, null for the zone's first) and the form of each offset (minutes east)
// then, "" where none is typed: { 'America/Vancouver': [[null, -480, 'PST', -420, 'PDT'],
// [1793523600, -420, 'MST']] }. The board hands them over once their generated module has loaded;
// until then, and where it cannot, every zone goes by its UTC offset.
let abbreviationTable = null;
let todayOfZone = (tz) => tz;
// Zone details by zone, offset and era: a scrub step reads a Map, never a formatter.
const detailCache = new Map();

// `todayOf` gives the tz database's name for an engine identifier (Asia/Calcutta -> Asia/Kolkata).
export function useAbbreviations(table, todayOf = (tz) => tz) {
  abbreviationTable = table !== null && typeof table === 'object' ? table : null;
  todayOfZone = todayOf;
  detailCache.clear();
}

// The zone's era in force at the instant, as { number, forms }, or null where the table has none.
function eraAt(tz, instant) {
  if (abbreviationTable === null) return null;
  for (const key of [tz, todayOfZone(tz)]) {
    const eras = Object.hasOwn(abbreviationTable, key) ? abbreviationTable[key] : null;
    if (!Array.isArray(eras)) continue;
    let number = -1;
    for (let i = 0; i < eras.length; i++) {
      const from = Array.isArray(eras[i]) ? eras[i][0] : undefined;
      if (from === null || (Number.isFinite(from) && from * 1000 <= instant)) number = i;
      else break;
    }
    return number < 0 ? null : { number, forms: eras[number] };
  }
  return null;
}

function abbreviationIn(era, minutes) {
  const forms = era?.forms ?? [];
  for (let i = 1; i + 1 < forms.length; i += 2) {
    if (forms[i] === minutes && typeof forms[i + 1] === 'string') return forms[i + 1];
  }
  return '';
}

function longNameParts(formatter, instant) {
  const name = formatter.formatToParts(instant).find((part) => part.type === 'timeZoneName')?.value ?? '';
  return /^(?:GMT|UTC)(?:[+\-\u2212]|$)/.test(name) ? '' : name;
}

// The engine's naming data can be older than its zone rules (those the host converts from the tz
// database): Vancouver's clock at UTC-7 all year is still "Pacific Standard Time" there. A long
// name is trusted when, at the middle of January and of July of a year both sides agree on, the
// zone either shows another name or shows this one at the same offset.
const NAMES_AGREED_YEAR = 2020;

// The engine's long name of the zone's time at the instant ("India Standard Time"), or '' where it
// knows only an offset ("GMT+05:45") or its name belongs to another offset. Asked once per zone,
// offset and era, so its formatter is not kept.
function longNameAt(tz, instant, minutes) {
  try {
    const formatter = new Intl.DateTimeFormat('en-GB', { timeZone: tz, timeZoneName: 'long' });
    const name = longNameParts(formatter, instant);
    if (!name) return '';
    for (const month of [0, 6]) {
      const at = Date.UTC(NAMES_AGREED_YEAR, month, 15, 12);
      if (longNameParts(formatter, at) === name && offsetMinutesAt(tz, at) !== minutes) return '';
    }
    return name;
  } catch {
    return '';
  }
}

/**
 * What the zone's clock is called at the instant: { abbreviation ("IST", or '' where none is in
 * common use), longName ("India Standard Time", or ''), utcOffset ("UTC+5:30"), short (the
 * abbreviation, else the UTC offset) and description ("India Standard Time · UTC+5:30") }, or null
 * when the engine cannot read the zone. `offsetMs` is the zone's offset there when the caller has it.
 */
export function zoneDetailsAt(tz, instant, offsetMs = offsetAt(tz, instant)) {
  const minutes = Math.round(offsetMs / MINUTE_MS);
  if (!Number.isFinite(minutes)) return null;
  const era = eraAt(tz, instant);
  const key = tz + ' ' + minutes + ' ' + (era?.number ?? -1);
  let details = detailCache.get(key);
  if (!details) {
    const abbreviation = abbreviationIn(era, minutes);
    const longName = longNameAt(tz, instant, minutes);
    const utcOffset = utcOffsetText(minutes);
    details = Object.freeze({
      abbreviation, longName, utcOffset,
      short: abbreviation || utcOffset,
      description: longName ? longName + ' · ' + utcOffset : utcOffset,
    });
    detailCache.set(key, details);
  }
  return details;
}

// The engine's identifier for a zone name it knows (its own spelling: "UTC" for "Etc/UTC"), or null.
export function knownZone(name) {
  try {
    return new Intl.DateTimeFormat('en-GB', { timeZone: name }).resolvedOptions().timeZone;
  } catch {
    return null;
  }
}

// The zone's calendar day that holds `instant`, as { start, end } instants: 23 or 25 hours long on
// the days its clocks change, and starting at the first instant the day shows when its midnight is
// skipped. Null out of range.
export function dayAround(tz, instant) {
  const wall = wallOf(tz, instant);
  const start = instantOfWall(tz, { year: wall.year, month: wall.month, day: wall.day, hour: 0, minute: 0 });
  const end = instantOfWall(tz, { ...addDays(wall, 1), hour: 0, minute: 0 });
  if (!start || !end) return null;
  return { start: start.instant, end: end.instant };
}
