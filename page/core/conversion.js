// A typed conversion, in the board's answer line and in the launcher's results alike: the time
// read at the place it was typed for, and the sentence that says it: "09:00 in Tokyo is 19:00 here,
// Tue 16 Dec", "15:30 in London is 21:00 in Kolkata", "09:00 PDT is 01:00 in Tokyo".
import { parseTimeEntry } from './time_parse.js';
import { wallOf, zoneText } from './zone_time.js';

const MINUTE_MS = 60000;
const DAY = Object.freeze({ weekday: 'short', day: 'numeric', month: 'short' });

// A zone's date at an instant as one number, for telling days apart.
export function dayKey(tz, at) {
  const { year, month, day } = wallOf(tz, at);
  return year * 10000 + month * 100 + day;
}

// "Wed 17 Dec", as the board writes a short date; engines differ on the comma.
export function shortDay(tz, at) {
  return zoneText(tz, at, DAY).replace(',', '');
}

/**
 * The instant a time typed for a place ({ tz, fixed? }, as rankedPlaces gives it) names, or NaN:
 * on the zone's clock on its date at `shown`, or for a place named by an abbreviation at the offset
 * the abbreviation names, whatever the zone's clock shows that day. `now` is the day "tomorrow"
 * counts from.
 */
export function instantAt(time, place, { shown, now }) {
  const shift = place.fixed ? place.fixed.minutes * MINUTE_MS : 0;
  const read = place.fixed
    ? parseTimeEntry(time, { zone: 'UTC', shown: shown + shift, now: now + shift })
    : parseTimeEntry(time, { zone: place.tz, shown, now });
  return Number.isFinite(read.instant) ? read.instant - shift : NaN;
}

// A place's clock at the instant: the zone's, or for a place named by an abbreviation the offset's.
function clockOf(place, at, time) {
  if (!place.fixed) return { text: time(place.tz, at), day: dayKey(place.tz, at), dayText: shortDay(place.tz, at) };
  const shifted = at + place.fixed.minutes * MINUTE_MS;
  return { text: time('UTC', shifted) + ' ' + place.fixed.text, day: dayKey('UTC', shifted), dayText: shortDay('UTC', shifted) };
}

/**
 * The sentence for the time `instant` typed for the place `from` ({ tz, label, fixed? }), said at
 * the place `to` or, when it is null, in the zone `here`. time(tz, at) writes a clock time. The
 * time asked about shows its date when it is not that place's date at `now`; the answer shows its
 * own when it is on another day than the time asked about, or than `here` at `now`. A place named
 * by an abbreviation is its offset, named by the abbreviation alone.
 */
export function conversionText({ from, to, instant, now, here, time }) {
  const asked = clockOf(from, instant, time);
  const source = asked.text + (asked.day === clockOf(from, now, time).day ? '' : ', ' + asked.dayText);
  const answer = clockOf(to ?? { tz: here }, instant, time);
  const otherDay = answer.day !== asked.day || answer.day !== dayKey(here, now);
  const where = (place) => (place.fixed ? '' : ' in ' + place.label);
  return `${source}${where(from)} is ${answer.text}${to ? where(to) : ' here'}` +
    (otherDay ? ', ' + answer.dayText : '');
}
