// How a typed conversion is said, in the board's answer line and in the launcher's results alike:
// "09:00 in Tokyo is 19:00 here, Tue 16 Dec", "15:30 in London is 21:00 in Kolkata".
import { wallOf, zoneText } from './zone_time.js';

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
 * The sentence for the time `instant` typed for the place `from` ({ tz, label }), said at the place
 * `to` or, when it is null, in the zone `here`. time(tz, at) writes a clock time. The time asked
 * about shows its date when it is not that place's date at `now`; the answer shows its own when it
 * is on another day than the time asked about, or than `here` at `now`.
 */
export function conversionText({ from, to, instant, now, here, time }) {
  const source = time(from.tz, instant) +
    (dayKey(from.tz, instant) === dayKey(from.tz, now) ? '' : ', ' + shortDay(from.tz, instant));
  const target = to ? to.tz : here;
  const otherDay = dayKey(target, instant) !== dayKey(from.tz, instant) || dayKey(target, instant) !== dayKey(here, now);
  return `${source} in ${from.label} is ${time(target, instant)} ${to ? 'in ' + to.label : 'here'}` +
    (otherDay ? ', ' + shortDay(target, instant) : '');
}
