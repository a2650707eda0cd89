// Clock-change hints: when a zone's clocks go forward or back within a week of the base time, a
// marker beside its offset says so. The changes come from the engine's own zone data, found by
// reading the zone's offset from UTC and narrowing down the second at which it turns, so a hint
// always agrees with the clocks the board shows after the change.

import { addStyles } from './feature_styles.js';
import { DAY_MS, offsetAt as zoneOffsetAt, wallTimeText } from '../core/zone_time.js';

addStyles(`
.change-hint {
  display: inline-flex;
  align-items: center;
  gap: 4px;
  min-width: 0;
  font-size: 0.65rem;
  font-weight: 200;
  color: var(--subtle);
}
.change-mark { display: inline-flex; color: var(--accent); opacity: 0.7; }
.change-mark svg { display: block; }
.change-text { white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }
.tz-name-row .change-hint { overflow: hidden; }
/* The hint sits in the header's bottom padding, so its coming and going never moves the list. */
#header > .change-hint {
  position: absolute;
  left: 0;
  right: 0;
  bottom: 0.35rem;
  justify-content: center;
}
/* A typed-time note uses the same room while it shows. */
#header > .change-hint:has(~ .time-note:not(:empty)) { visibility: hidden; }
@media (max-width: 599px) {
  .tz-row .change-text { display: none; }
}
@media (min-width: 1024px) {
  .fw-content .change-hint { align-self: center; }
  .fw-content .change-text { display: none; }
}
`);

const SECOND_MS = 1000;
const HINT_AHEAD_MS = 7 * DAY_MS;
// One search covers a week behind the base time and three ahead, so minute ticks and scrubs reuse it
// for a fortnight in either direction before the zone is searched again.
const SEARCH_BEHIND_MS = 7 * DAY_MS;
const SEARCH_AHEAD_MS = 21 * DAY_MS;
// Offsets are sampled once a day: no zone's clocks change twice within a day and back again.
const SAMPLE_MS = DAY_MS;
const SVG_NS = 'http://www.w3.org/2000/svg';

const searches = new Map();
const hintOf = new WeakMap();
const dayFormatter = new Intl.DateTimeFormat('en-GB', {
  timeZone: 'UTC', weekday: 'short', day: 'numeric', month: 'short',
});
let markTemplate = null;
// The board's time options: the sentence's time reads as every other time on the board.
let timeOptions = () => ({ hour: '2-digit', minute: '2-digit', hour12: false });

// The zone's offset from UTC at an instant, in seconds; NaN when the engine cannot say.
function offsetAt(tz, at) {
  return zoneOffsetAt(tz, at) / SECOND_MS;
}

// The first whole second after `from` at which the offset is no longer `before`; `until` already has another.
function narrowChange(tz, from, before, until) {
  let low = Math.floor(from / SECOND_MS);
  let high = Math.ceil(until / SECOND_MS);
  while (high - low > 1) {
    const middle = Math.floor((low + high) / 2);
    if (offsetAt(tz, middle * SECOND_MS) === before) low = middle;
    else high = middle;
  }
  const at = high * SECOND_MS;
  return { at, before, after: offsetAt(tz, at), sentence: '', sentenceOptions: null };
}

// Every change of the zone's offset in (from, until], in order; none when the engine gives no offset.
function searchChanges(tz, from, until) {
  const changes = [];
  let at = from;
  let before = offsetAt(tz, at);
  while (at < until) {
    const next = Math.min(at + SAMPLE_MS, until);
    const after = offsetAt(tz, next);
    if (Number.isNaN(before) || Number.isNaN(after)) return [];
    if (after !== before) {
      let change = narrowChange(tz, at, before, next);
      changes.push(change);
      while (change.after !== after && change.at < next) {
        change = narrowChange(tz, change.at, change.after, next);
        changes.push(change);
      }
    }
    at = next;
    before = after;
  }
  return changes;
}

// The zone's next change within a week after the instant, or null.
function nextChange(tz, at) {
  if (!Number.isFinite(at)) return null;
  let search = searches.get(tz);
  if (!search || at < search.from || at + HINT_AHEAD_MS > search.until) {
    const from = at - SEARCH_BEHIND_MS;
    const until = at + SEARCH_AHEAD_MS;
    let changes = [];
    try {
      changes = searchChanges(tz, from, until);
    } catch {
      // An engine without offset names or without this zone has no changes to tell of; the empty
      // search is kept so that it is not tried again at every refresh.
    }
    search = { from, until, changes };
    searches.set(tz, search);
  }
  for (const change of search.changes) {
    if (change.at > at) return change.at <= at + HINT_AHEAD_MS ? change : null;
  }
  return null;
}

function amountText(seconds) {
  const hours = Math.floor(seconds / 3600);
  const minutes = Math.floor((seconds % 3600) / 60);
  const rest = seconds % 60;
  const parts = [];
  if (hours) parts.push(hours + ' h');
  if (minutes) parts.push(minutes + ' min');
  if (rest) parts.push(rest + ' s');
  return parts.join(' ');
}

// "Clocks go forward 1 h on Sun 31 Mar, 02:00": the day and time that the zone's clocks read when
// they change, before they turn.
function changeSentence(change) {
  const options = timeOptions();
  if (change.sentence && change.sentenceOptions === options) return change.sentence;
  const wall = new Date(change.at + change.before * SECOND_MS);
  const day = {};
  for (const part of dayFormatter.formatToParts(wall)) day[part.type] = part.value;
  const direction = change.after > change.before ? 'forward' : 'back';
  change.sentence = 'Clocks go ' + direction + ' ' + amountText(Math.abs(change.after - change.before)) +
    ' on ' + day.weekday + ' ' + day.day + ' ' + day.month + ', ' +
    wallTimeText(wall.getUTCHours(), wall.getUTCMinutes(), options);
  change.sentenceOptions = options;
  return change.sentence;
}

function markIcon() {
  if (!markTemplate) {
    markTemplate = document.createElementNS(SVG_NS, 'svg');
    for (const [name, value] of Object.entries({
      viewBox: '0 0 24 24', width: '12', height: '12', fill: 'none', stroke: 'currentColor',
      'stroke-width': '2', 'stroke-linecap': 'round', 'stroke-linejoin': 'round', 'aria-hidden': 'true',
    })) {
      markTemplate.setAttribute(name, value);
    }
    for (const d of ['M21 12a9 9 0 1 1-3-6.7', 'M21 3v6h-6', 'M12 7v5l3 2']) {
      const path = document.createElementNS(SVG_NS, 'path');
      path.setAttribute('d', d);
      markTemplate.appendChild(path);
    }
  }
  return markTemplate.cloneNode(true);
}

function buildHint() {
  const hint = document.createElement('span');
  hint.className = 'change-hint';
  const mark = document.createElement('span');
  mark.className = 'change-mark';
  mark.setAttribute('role', 'img');
  mark.appendChild(markIcon());
  const text = document.createElement('span');
  text.className = 'change-text';
  // The mark already carries the sentence as its name; the visible copy is not read out twice.
  text.setAttribute('aria-hidden', 'true');
  hint.append(mark, text);
  return { hint, mark, text, sentence: '' };
}

/**
 * Shows, right after `anchor`, the hint for the zone's next clock change within a week after the
 * instant `at` (ms since the epoch), or removes it when there is none; gives the hint's sentence, or
 * "". Never throws: a zone the engine cannot read shows no hint.
 */
function markChange(anchor, tz, at) {
  let sentence = '';
  try {
    const change = nextChange(tz, at);
    if (change) sentence = changeSentence(change);
  } catch {
    sentence = '';
  }
  let shown = hintOf.get(anchor);
  if (!sentence) {
    if (shown) {
      shown.hint.remove();
      hintOf.delete(anchor);
    }
    return '';
  }
  if (!shown) {
    shown = buildHint();
    hintOf.set(anchor, shown);
  }
  if (shown.sentence !== sentence) {
    shown.sentence = sentence;
    shown.mark.setAttribute('aria-label', sentence);
    shown.mark.title = sentence;
    shown.text.textContent = sentence;
  }
  if (shown.hint.previousSibling !== anchor) anchor.after(shown.hint);
  return sentence;
}

// Gives the board { markChange }.
export function setUp(board) {
  timeOptions = board.timeOptions;
  return { markChange };
}
