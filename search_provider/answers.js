// The launcher's answers, from the board's own place finder, time reader and zone arithmetic.
// The provider hands over the ways a query can be read (a time, its place, the place asked about);
// the first reading whose every part is understood gives the answers.
import placeIndex from './place_index.js';
import { HOURS_12 } from './clock_format.js';
import { WHOLE_CODE, WHOLE_NAME, makeFinder } from './place_finder.js';
import { parseTimeEntry } from './time_parse.js';
import { setUp as nameZones } from './zone_names.js';
import { cityOf, compareCityNames, isShownInstant, offsetMinutesAt, offsetText, wallOf, zoneText } from './zone_time.js';

// As many as the launchers show of one provider.
const MAX_RESULTS = 5;
// Shorter place texts must be all of a name or a code: as a part of names they match half the list.
const MIN_PART = 3;
const HOURS_24 = Object.freeze({ hour: '2-digit', minute: '2-digit', hour12: false });
const DAY = Object.freeze({ weekday: 'short', day: 'numeric', month: 'short' });

const zones = Intl.supportedValuesOf('timeZone');
// In the locale every other formatter here uses, so the engine reads one locale's data.
const here = new Intl.DateTimeFormat('en-GB').resolvedOptions().timeZone;
const naming = nameZones({ zones: () => zones });
const finder = makeFinder(placeIndex, naming, zones);
const listed = new Set(zones);

const cityName = (tz) => cityOf(naming.current.get(tz) ?? tz);

// The board's own order of rows: by today's city name, then by identifier as the engine lists them.
const boardOrder = (a, b) => compareCityNames(cityName(a), cityName(b)) || (a < b ? -1 : a > b ? 1 : 0);

// Rows found by a whole name lead, their own names before places, then whole codes, then rows
// found by their own names, then rows found through a place.
function rank({ own, exact }) {
  const level = exact === WHOLE_NAME ? 0 : exact === WHOLE_CODE ? 2 : 4;
  return level + (own ? 0 : 1);
}

// [{ tz, label }] best first, or [] when the text names no place.
function placesOf(text, now) {
  const found = [...finder(text, new Date(now))];
  if (text.replace(/\s/g, '').length < MIN_PART) {
    const whole = found.filter(([, place]) => place.exact);
    found.length = 0;
    found.push(...whole);
  }
  // An abbreviation's rows keep its order: "ist" is India's before Ireland's.
  const named = (place) => place.abbreviation?.order ?? Infinity;
  found.sort(([a, p], [b, q]) => rank(p) - rank(q) || named(p) - named(q) || boardOrder(a, b));
  return found.slice(0, MAX_RESULTS).map(([tz, place]) => {
    const city = cityName(tz);
    const label = !place.via || place.via === city ? city : `${place.via} (${city})`;
    // A time given with an abbreviation is read at the offset it names, whatever the zone's clock
    // shows that day: "9am pdt" in January is 9:00 at UTC-7.
    const { abbreviation } = place;
    return abbreviation && place.exact === WHOLE_CODE ? { tz, label, fixed: abbreviation } : { tz, label };
  });
}

const MINUTE_MS = 60000;

// A place's clock at the instant: the zone's, or for a place named by an abbreviation the offset's.
function clockOf(place, at, forms) {
  if (!place.fixed) return { text: forms.time(place.tz, at), day: dayKey(place.tz, at), dayText: forms.day(place.tz, at) };
  const shifted = at + place.fixed.minutes * MINUTE_MS;
  return { text: forms.time('UTC', shifted) + ' ' + place.fixed.text, day: dayKey('UTC', shifted), dayText: forms.day('UTC', shifted) };
}

const dayKey = (tz, at) => {
  const { year, month, day } = wallOf(tz, at);
  return year * 10000 + month * 100 + day;
};

function texts(clock) {
  const time = (tz, at) => zoneText(tz, at, clock === '12h' ? HOURS_12 : HOURS_24);
  // "Wed 17 Dec", as the board writes a short date; engines differ on the comma.
  const day = (tz, at) => zoneText(tz, at, DAY).replace(',', '');
  return { time, day };
}

function placeAnswer({ tz, label }, now, { time, day }) {
  const parts = [label, time(tz, now) + (dayKey(tz, now) === dayKey(here, now) ? '' : ', ' + day(tz, now))];
  const minutes = offsetMinutesAt(tz, now) - offsetMinutesAt(here, now);
  if (minutes !== 0) parts.push(offsetText(minutes) + 'h');
  return { id: tz, zone: tz, name: parts.join(' · '), description: tz };
}

// "09:00 in Tokyo is 19:00 here, Tue 16 Dec": the time asked about shows its date when it is not
// that place's today, the answer when it is on another day than that or than today here.
// A place named by an abbreviation is its offset, named by the abbreviation alone: "09:00 PDT is
// 01:00 in Tokyo".
function timeAnswer(from, to, instant, now, forms) {
  const asked = clockOf(from, instant, forms);
  const source = asked.text + (asked.day === clockOf(from, now, forms).day ? '' : ', ' + asked.dayText);
  const target = to ? to.tz : here;
  const answer = clockOf(to ?? { tz: here }, instant, forms);
  const otherDay = answer.day !== asked.day || answer.day !== dayKey(here, now);
  const where = (place) => (place.fixed ? '' : ' in ' + place.label);
  const name = `${source}${where(from)} is ${answer.text}${to ? where(to) : ' here'}` +
    (otherDay ? ', ' + answer.dayText : '');
  // Activating shows the place asked about: the second place of a conversion, else the first.
  const shown = to ? target : from.tz;
  return { id: `${shown}@${instant}`, zone: shown, instant, name, description: shown };
}

function answerReading({ time, place, target }, now, forms) {
  const from = placesOf(place, now);
  if (from.length === 0) return [];
  if (time === '') return target === '' ? from.map((found) => placeAnswer(found, now, forms)) : [];
  const to = target === '' ? [null] : placesOf(target, now);
  const answers = [];
  for (const source of target === '' ? from : from.slice(0, 1)) {
    const shift = source.fixed ? source.fixed.minutes * MINUTE_MS : 0;
    const read = source.fixed
      ? parseTimeEntry(time, { zone: 'UTC', shown: now + shift, now: now + shift })
      : parseTimeEntry(time, { zone: source.tz, shown: now, now });
    if (!Number.isFinite(read.instant)) return [];
    read.instant -= shift;
    for (const other of to) answers.push(timeAnswer(source, other, read.instant, now, forms));
  }
  return answers.slice(0, MAX_RESULTS);
}

/**
 * readings: JSON of [{ time, place, target }] in the order to try them; clock: "12h" or "24h".
 * Gives JSON of [{ id, zone, instant?, name, description }].
 */
export function answer(readings, now, clock) {
  const forms = texts(clock);
  for (const reading of JSON.parse(readings)) {
    const answers = answerReading(reading, now, forms);
    if (answers.length > 0) return JSON.stringify(answers);
  }
  return '[]';
}

/**
 * A result id of any run ("Asia/Tokyo" or "Asia/Tokyo@1765929600000") read back: JSON of
 * { zone, instant?, name, description }, or "null" for an id that names no listed zone.
 */
export function describe(id, now, clock) {
  const match = /^([A-Za-z0-9_+\-/]{1,64})(?:@(-?\d{1,16}))?$/.exec(id);
  if (!match || !listed.has(match[1])) return 'null';
  const tz = match[1];
  const forms = texts(clock);
  if (match[2] === undefined) return JSON.stringify(placeAnswer({ tz, label: cityName(tz) }, now, forms));
  const instant = Number(match[2]);
  if (!isShownInstant(instant)) return 'null';
  const name = `${forms.time(tz, instant)}, ${forms.day(tz, instant)} in ${cityName(tz)}`;
  return JSON.stringify({ id, zone: tz, instant, name, description: tz });
}
