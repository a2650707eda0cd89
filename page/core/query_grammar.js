// Reads what people type into a search, in the board's field or a desktop launcher: which words are
// a time (with its day), which a place, and which the place asked about ("in", "to", "time in").
// Places and times themselves are the place finder's and the time reader's to understand; this
// says only which words to hand each of them, and in which order to try the ways of reading.
import { QUERY_MAX_BYTES, QUERY_MAX_TERMS } from './input_limits.js';

// Times the time reader takes run to three words ("tomorrow 9 am", "17 dec 9:30").
const MAX_TIME_TERMS = 3;

const isWord = (term, word) => term.toLowerCase() === word;

// The bytes of a text in UTF-8, as the launchers send it.
function utf8Length(text) {
  let bytes = 0;
  for (const character of text) {
    const code = character.codePointAt(0);
    bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  }
  return bytes;
}

// KRunner and the board's field hand one text; GNOME Shell hands it split at white space.
export function splitTerms(text) {
  return typeof text === 'string' ? text.split(/[ \t\n\r\f\v]+/).filter((term) => term !== '') : [];
}

// Whether a query is small enough to be a time or a place at all; a larger one is not read.
export function withinLimits(terms) {
  if (!Array.isArray(terms) || terms.length > QUERY_MAX_TERMS) return false;
  let bytes = 0;
  for (const term of terms) {
    if (typeof term !== 'string') return false;
    bytes += utf8Length(term) + 1;
  }
  return bytes <= QUERY_MAX_BYTES;
}

const joined = (words) => words.join(' ');

// A time of one to three words before or after a place.
function timeAndPlace(words, target, out) {
  const most = Math.min(MAX_TIME_TERMS, words.length - 1);
  for (let k = 1; k <= most; k++) {
    out.push({ time: joined(words.slice(0, k)), place: joined(words.slice(k)), target });
    out.push({ time: joined(words.slice(words.length - k)), place: joined(words.slice(0, words.length - k)), target });
  }
}

/**
 * The ways to read a query's terms, in the order to try them, as [{ time, place, target }] (time ''
 * for none, target '' for here): with "in" or "to" between two parts first ("9am in tokyo",
 * "15:30 london in kolkata"), then the whole as a place, then a time of one to three terms before
 * or after a place. A leading "time" or "time in" is dropped. Too many or too long terms give none.
 */
export function readingsOf(terms) {
  if (!withinLimits(terms)) return [];
  const words = terms.filter((term) => term !== '');
  if (words.length > 0 && isWord(words[0], 'time')) {
    words.shift();
    if (words.length > 1 && isWord(words[0], 'in')) words.shift();
  }
  if (words.length === 0) return [];
  const out = [];
  // "in" or "to" first or last joins nothing: "in tokyo" is a place's name before it is "tokyo".
  for (let c = 1; c + 1 < words.length; c++) {
    if (!isWord(words[c], 'in') && !isWord(words[c], 'to')) continue;
    const left = words.slice(0, c);
    const right = joined(words.slice(c + 1));
    out.push({ time: joined(left), place: right, target: '' });
    if (left.length > 1) timeAndPlace(left, right, out);
  }
  out.push({ time: '', place: joined(words), target: '' });
  if (words.length > 1) timeAndPlace(words, '', out);
  return out;
}

/**
 * The first reading of `terms` whose every part is understood, or null. places(text) gives the
 * places a text names, best first ([] for none), each at least { tz }; instantOf(time, place) the
 * instant a time names at that place (NaN when it is no time). Gives { time, place, target, from, to, instants }:
 * from and to the places found (to null for here), and instants the time's instant for each place
 * it was read at (from's when there is no target, else its first alone), or null for a place alone.
 */
export function understand(terms, { places, instantOf }) {
  for (const reading of readingsOf(terms)) {
    const from = places(reading.place);
    if (from.length === 0) continue;
    if (reading.time === '') {
      if (reading.target === '') return { ...reading, from, to: null, instants: null };
      continue;
    }
    const to = reading.target === '' ? null : places(reading.target);
    if (to !== null && to.length === 0) continue;
    const instants = (to === null ? from : from.slice(0, 1)).map((place) => instantOf(reading.time, place));
    if (instants.every(Number.isFinite)) return { ...reading, from, to, instants };
  }
  return null;
}
