// Reads a typed time, with an optional day, as an instant of a zone's wall clock.
import { WEEKDAY_NAMES, addDays, daysBetween, instantOfWall, isRealDate, wallOf, weekdayOf } from './zone_time.js';

// Longer than any text this reads; anything longer is refused before it is looked at.
const MAX_LENGTH = 64;

export const ENTRY_HINT = 'Type a time like 21:30, 9pm, noon or now, or a day first: tomorrow 9am, Fri 14:00, 17 Dec 9:30';

const MONTH = '(jan(?:uary)?|feb(?:ruary)?|mar(?:ch)?|apr(?:il)?|may|june?|july?|aug(?:ust)?|sep(?:t(?:ember)?)?|oct(?:ober)?|nov(?:ember)?|dec(?:ember)?)\\.?';
const ORDINAL = '(?:st|nd|rd|th)?';
const MONTH_NAMES = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
const WEEKDAYS = WEEKDAY_NAMES.map((name) => name.toLowerCase());

const RELATIVE_DAY = /^(yesterday|today|tomorrow)$/;
// A weekday by its name or its first three letters.
const WEEKDAY = new RegExp(`^(?:${WEEKDAYS.map((name) => `${name.slice(0, 3)}(?:${name.slice(3)})?`).join('|')})\\.?$`);
const ISO_DATE = /^(\d{4})-(\d{1,2})-(\d{1,2})$/;
// A day and month, and optionally a year after them: "17 dec", "dec 17th", "25 dec 2026", "dec 25 2026".
const YEAR = '(?:\\s(\\d{4}))?';
const DAY_MONTH = new RegExp(`^(\\d{1,2})${ORDINAL}\\s?${MONTH}${YEAR}$`);
const MONTH_DAY = new RegExp(`^${MONTH}\\s?(\\d{1,2})${ORDINAL}${YEAR}$`);
// "25/12/2026" or "25.12.2026": day first, as the board writes dates; read month first only where
// the day cannot be a month, and refused where both readings are real, different dates.
const NUMERIC_DATE = /^(\d{1,2})([/.])(\d{1,2})\2(\d{4})$/;
// A four-digit group after a date is its year only within this many years of the date shown;
// further off it reads as a time, so "25 dec 2130" is half past nine in the evening.
const PLAUSIBLE_YEARS = 100;

const MERIDIEM = '(?:\\s?([ap])\\.?(?:\\s?m\\.?)?)?';
const HOUR_MINUTE = new RegExp(`^(\\d{1,2})(?:[:.h](\\d{2}))?${MERIDIEM}$`);
const DIGITS = new RegExp(`^(\\d{1,2})(\\d{2})${MERIDIEM}$`);
const NAMED_TIMES = new Map([['noon', 12], ['midday', 12], ['midnight', 0]]);

function pad(n) {
  return String(n).padStart(2, '0');
}

function twentyFourHour(hour, meridiem) {
  if (!meridiem) return hour <= 23 ? hour : NaN;
  if (hour < 1 || hour > 12) return NaN;
  return (hour % 12) + (meridiem === 'p' ? 12 : 0);
}

// { hour, minute } from a time of day, 'now', or null.
function readTime(text) {
  if (text === 'now') return 'now';
  if (NAMED_TIMES.has(text)) return { hour: NAMED_TIMES.get(text), minute: 0 };
  const match = HOUR_MINUTE.exec(text) || DIGITS.exec(text);
  if (!match) return null;
  const hour = twentyFourHour(Number(match[1]), match[3]);
  const minute = match[2] === undefined ? 0 : Number(match[2]);
  if (Number.isNaN(hour) || minute > 59) return null;
  return { hour, minute };
}

// The date of that month and day nearest to `near`, one year either way; null when there is none.
function nearestDate(month, day, near) {
  let best = null;
  for (const year of [near.year - 1, near.year, near.year + 1]) {
    const date = { year, month, day };
    if (!isRealDate(date)) continue;
    if (!best || Math.abs(daysBetween(near, date)) < Math.abs(daysBetween(near, best))) best = date;
  }
  return best;
}

// { year, month, day } from a day, { error } for a day that does not exist, or null.
function readDay(text, today, shown) {
  let match = RELATIVE_DAY.exec(text);
  if (match) return addDays(today, ['yesterday', 'today', 'tomorrow'].indexOf(match[1]) - 1);
  if (WEEKDAY.test(text)) {
    const wanted = WEEKDAYS.findIndex((name) => name.startsWith(text.slice(0, 3)));
    // The next such day, never today.
    return addDays(today, ((wanted - weekdayOf(today) + 6) % 7) + 1);
  }
  match = ISO_DATE.exec(text);
  if (match) {
    const date = { year: Number(match[1]), month: Number(match[2]), day: Number(match[3]) };
    return isRealDate(date) ? date : { error: `There is no ${text}.` };
  }
  match = NUMERIC_DATE.exec(text);
  if (match) return numericDate(Number(match[1]), Number(match[3]), Number(match[4]), text);
  let month;
  let day;
  let year;
  if ((match = DAY_MONTH.exec(text))) [day, month, year] = [match[1], match[2], match[3]];
  else if ((match = MONTH_DAY.exec(text))) [month, day, year] = [match[1], match[2], match[3]];
  else return null;
  const monthNumber = MONTH_NAMES.findIndex((name) => name.toLowerCase() === month.slice(0, 3)) + 1;
  const named = `${Number(day)} ${MONTH_NAMES[monthNumber - 1]}`;
  if (year !== undefined) {
    if (Math.abs(Number(year) - shown.year) > PLAUSIBLE_YEARS) return null;
    const date = { year: Number(year), month: monthNumber, day: Number(day) };
    return isRealDate(date) ? date : { error: `There is no ${named} ${year}.` };
  }
  const date = nearestDate(monthNumber, Number(day), shown);
  return date || { error: `There is no ${named}.` };
}

function numericDate(first, second, year, text) {
  const dayFirst = { year, month: second, day: first };
  const monthFirst = { year, month: first, day: second };
  const readings = [dayFirst, monthFirst].filter(isRealDate);
  if (readings.length === 0) return { error: `There is no ${text}.` };
  if (readings.length === 2 && first !== second) return { error: ENTRY_HINT };
  return readings[0];
}

// Four digits right after a day and month are that date's year when the year is a plausible one,
// even where the date does not exist in it ("29 feb 2027" is refused, not read as 20:27).
function isYearAfterDate({ day, time }, shown) {
  return /^\d{4}$/.test(time) && Math.abs(Number(time) - shown.year) <= PLAUSIBLE_YEARS &&
    (DAY_MONTH.test(day) || MONTH_DAY.test(day));
}

// The ways to read the words: time alone, day alone, day then time, time then day.
function* readings(words) {
  yield { day: '', time: words.join(' ') };
  yield { day: words.join(' '), time: '' };
  for (let split = 1; split < words.length; split++) {
    yield { day: words.slice(0, split).join(' '), time: words.slice(split).join(' '), dayFirst: true };
  }
  for (let split = 1; split < words.length; split++) {
    yield { day: words.slice(split).join(' '), time: words.slice(0, split).join(' ') };
  }
}

/**
 * Reads `text` as a time of `zone`'s wall clock. Without a day the date that the zone's clock shows
 * at `shown` is kept; without a time, its wall time. Gives { instant, gapMs, typed } where gapMs is
 * the span a skipped wall time was moved forward by, typed the time read ("02:30") and typedWall
 * its hour and minute, or { error }.
 */
export function parseTimeEntry(text, { zone, shown, now }) {
  const hint = { error: ENTRY_HINT };
  if (typeof text !== 'string' || text.length > MAX_LENGTH) return hint;
  const words = text.normalize('NFKC').toLowerCase().replace(/,/g, ' ').trim().split(/\s+/)
    .filter((word) => word !== 'at' && word !== 'on' && word !== '');
  if (words.length === 0) return hint;
  const shownWall = wallOf(zone, shown);
  const nowWall = wallOf(zone, now);
  let dayError = null;
  for (const reading of readings(words)) {
    if (reading.dayFirst && isYearAfterDate(reading, shownWall)) continue;
    const time = reading.time === '' ? shownWall : readTime(reading.time);
    if (!time) continue;
    const day = reading.day === '' ? shownWall : readDay(reading.day, nowWall, shownWall);
    if (!day) continue;
    if (day.error) {
      dayError ??= day;
      continue;
    }
    if (time === 'now' && reading.day === '') return { instant: now, gapMs: 0, typed: 'now' };
    const clock = time === 'now' ? nowWall : time;
    const wall = {
      year: day.year, month: day.month, day: day.day, hour: clock.hour, minute: clock.minute,
      second: clock.second ?? 0, ms: clock.ms ?? 0,
    };
    if (!isRealDate(wall)) return hint;
    const resolved = instantOfWall(zone, wall);
    if (!resolved) return hint;
    return { ...resolved, typed: `${pad(wall.hour)}:${pad(wall.minute)}`, typedWall: { hour: wall.hour, minute: wall.minute } };
  }
  return dayError || hint;
}

// A time of day alone ("9:30", "17", "5pm", "noon") as minutes after midnight, or null.
export function parseTimeOfDay(text) {
  if (typeof text !== 'string' || text.length > MAX_LENGTH) return null;
  const time = readTime(text.normalize('NFKC').toLowerCase().replace(/\s+/g, ' ').trim());
  return time && time !== 'now' ? time.hour * 60 + time.minute : null;
}
