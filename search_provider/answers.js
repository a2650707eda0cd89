// The launcher's answers, from the board's own grammar, place finder, time reader and zone
// arithmetic. The provider hands over the query's terms within its limits; the query's grammar
// picks the first reading whose every part is understood, and that reading gives the answers.
import placeIndex from './place_index.js';
import { HOURS_12 } from './clock_format.js';
import { conversionText, dayKey, instantAt, shortDay } from './conversion.js';
import { isZoneName } from './input_limits.js';
import { makeFinder, rankedPlaces } from './place_finder.js';
import { understand } from './query_grammar.js';
import { setUp as nameZones } from './zone_names.js';
import { cityOf, offsetMinutesAt, offsetText, zoneText } from './zone_time.js';

// As many as the launchers show of one provider.
const MAX_RESULTS = 5;
const HOURS_24 = Object.freeze({ hour: '2-digit', minute: '2-digit', hour12: false });

const zones = Intl.supportedValuesOf('timeZone');
// In the locale every other formatter here uses, so the engine reads one locale's data.
const here = new Intl.DateTimeFormat('en-GB').resolvedOptions().timeZone;
const naming = nameZones({ zones: () => zones });
const finder = makeFinder(placeIndex, naming, zones);
const listed = new Set(zones);

const cityName = (tz) => cityOf(naming.current.get(tz) ?? tz);

// [{ tz, label, fixed? }] best first, or [] when the text names no place.
function placesOf(text, now) {
  return rankedPlaces(finder(text, new Date(now)), text, cityName).slice(0, MAX_RESULTS);
}

function texts(clock) {
  const time = (tz, at) => zoneText(tz, at, clock === '12h' ? HOURS_12 : HOURS_24);
  return { time, day: shortDay };
}

function placeAnswer({ tz, label }, now, { time, day }) {
  const parts = [label, time(tz, now) + (dayKey(tz, now) === dayKey(here, now) ? '' : ', ' + day(tz, now))];
  const minutes = offsetMinutesAt(tz, now) - offsetMinutesAt(here, now);
  if (minutes !== 0) parts.push(offsetText(minutes) + 'h');
  return { id: tz, zone: tz, name: parts.join(' · '), description: tz };
}

// "09:00 in Tokyo is 19:00 here, Tue 16 Dec", "09:00 PDT is 01:00 in Tokyo".
function timeAnswer(from, to, instant, now, { time }) {
  const name = conversionText({ from, to, instant, now, here, time });
  // Activating shows the place asked about: the second place of a conversion, else the first.
  const shown = to ? to.tz : from.tz;
  return { id: `${shown}@${instant}`, zone: shown, instant, name, description: shown };
}

/**
 * terms: JSON of the query's terms; clock: "12h" or "24h".
 * Gives JSON of [{ id, zone, instant?, name, description }].
 */
export function answer(terms, now, clock) {
  const forms = texts(clock);
  const read = understand(JSON.parse(terms), {
    places: (text) => placesOf(text, now),
    instantOf: (time, place) => instantAt(time, place, { shown: now, now }),
  });
  if (read === null) return '[]';
  if (read.instants === null) return JSON.stringify(read.from.map((found) => placeAnswer(found, now, forms)));
  const answers = [];
  read.instants.forEach((instant, n) => {
    for (const other of read.to ?? [null]) answers.push(timeAnswer(read.from[n], other, instant, now, forms));
  });
  return JSON.stringify(answers.slice(0, MAX_RESULTS));
}

/**
 * A result id of any run ("Asia/Tokyo" or "Asia/Tokyo@1765929600000") read back: JSON of
 * { zone, instant?, name, description }, or "null" for an id that names no listed zone.
 */
export function describe(id, now, clock) {
  const match = /^([^@]*)(?:@(-?\d{1,16}))?$/.exec(id);
  if (!match || !isZoneName(match[1]) || !listed.has(match[1])) return 'null';
  const tz = match[1];
  const forms = texts(clock);
  if (match[2] === undefined) return JSON.stringify(placeAnswer({ tz, label: cityName(tz) }, now, forms));
  const instant = Number(match[2]);
  if (!Number.isFinite(new Date(instant).getTime())) return 'null';
  const name = `${forms.time(tz, instant)}, ${forms.day(tz, instant)} in ${cityName(tz)}`;
  return JSON.stringify({ id, zone: tz, instant, name, description: tz });
}
