// The place finder behind the board's search, without the DOM: the launcher's search provider runs
// it too. It finds zones by today's and old zone names, countries, cities, time abbreviations and
// offsets from UTC, in the engine's list of zones.

import { cityOf, compareCityNames, knownZone, offsetMinutesAt, utcOffsetText } from './zone_time.js';

// A short prefix matches thousands of towns; from three letters on the cities take part.
const MIN_CITY_QUERY = 3;
// Shorter place texts must be all of a name or a code when a place is picked for a time: as a part
// of names they match half the list.
const MIN_PART = 3;
// A country has more people than any of its cities.
const COUNTRY_RANK = -1;
// Etc/GMT+8 is eight hours behind UTC: the tz database's fixed zones count hours west, as POSIX does.
const POSIX_GMT = /^Etc\/GMT([+-])(\d{1,2})$/;
const LETTER_FOLDS = { ß: 'ss', æ: 'ae', œ: 'oe', ø: 'o', ł: 'l', đ: 'd', ð: 'd', þ: 'th', ı: 'i', ħ: 'h', ə: 'e' };

// Case, accents and punctuation never decide a match: "Zürich", "zurich" and "ZURICH" are one.
// The place index carries its city and country names folded this way already, by fold_name in place_gen.
export function normalize(text) {
  // Zone identifiers and most of what people type are plain ASCII: nothing to take off or fold.
  if (/^[\x20-\x7e]*$/.test(text)) return text.toLowerCase().replace(/['`]/g, '').replace(/[^a-z0-9]+/g, ' ').trim();
  return text.normalize('NFKD').replace(/\p{M}+/gu, '').toLowerCase()
    .replace(/[ßæœøłđðþıħə]/g, (c) => LETTER_FOLDS[c])
    .replace(/['’ʼ`]/g, '')
    .replace(/[^\p{L}\p{N}]+/gu, ' ')
    .trim();
}

function startsWord(text, query) {
  return text.startsWith(query) || text.includes(' ' + query);
}

// "+5:30", "UTC+9", "GMT-3", "+0530", "utc -3.30": minutes east of UTC, or null. "UTC" and "Z"
// alone mean UTC itself.
export function parseOffset(text) {
  if (/^\s*(?:utc|z)\s*$/i.test(text)) return 0;
  const match = /^(?:utc|gmt)?\s*([+\-\u2212])\s*(\d{1,4})(?:\s*[:.h]\s*(\d{2}))?\s*h?$/i.exec(text.trim());
  if (!match) return null;
  let hours = Number(match[2]);
  let minutes = match[3] === undefined ? 0 : Number(match[3]);
  if (match[2].length > 2) {
    if (match[3] !== undefined) return null;
    hours = Math.floor(Number(match[2]) / 100);
    minutes = Number(match[2]) % 100;
  }
  if (hours > 14 || minutes >= 60) return null;
  return (match[1] === '+' ? 1 : -1) * (hours * 60 + minutes);
}

// A city's name as the index's line carries it: characters above U+00FF and "%" are
// percent-encoded there, which keeps the engines' copy of the cities' text at a byte a character.
export function cityLineName(text) {
  if (!text.includes('%')) return text;
  try {
    return decodeURIComponent(text);
  } catch {
    return '';
  }
}

function isIndex(index) {
  return index !== null && typeof index === 'object' && Array.isArray(index.zones) &&
    Array.isArray(index.countries) && Array.isArray(index.abbreviations) && typeof index.cities === 'string';
}

// Everything a search needs about one list of engine zones, worked out once.
function prepare(index, names, engineZones) {
  const { current, todayOf, links } = names;
  const listed = new Set(engineZones);
  const exactRows = new Map();
  const sameClockRows = new Map();
  const add = (map, key, tz) => {
    if (!map.has(key)) map.set(key, []);
    if (!map.get(key).includes(tz)) map.get(key).push(tz);
  };
  const zoneNames = [];
  for (const tz of engineZones) {
    const shown = current.get(tz) ?? tz;
    add(exactRows, tz, tz);
    add(exactRows, shown, tz);
    add(sameClockRows, todayOf(tz), tz);
    const old = tz === shown ? [] : [{ key: normalize(tz), text: cityOf(tz) }];
    const posix = POSIX_GMT.exec(shown);
    const says = posix ? utcOffsetText((posix[1] === '+' ? -60 : 60) * Number(posix[2])) : '';
    zoneNames.push({ tz, own: normalize(shown), city: normalize(cityOf(shown)), old, says });
  }
  const byShown = new Map(zoneNames.map((entry) => [current.get(entry.tz) ?? entry.tz, entry]));
  for (const [name, target] of Object.entries(links)) {
    const entry = byShown.get(target);
    if (entry && !listed.has(name) && name !== entry.tz) entry.old.push({ key: normalize(name), text: cityOf(name) });
  }
  // The engine's own spelling (knownZone) of a zone it lists under another name: the tz
  // database's Africa/Asmara is the engine's Africa/Asmera, Pacific/Chuuk its Pacific/Truk.
  // Some engines answer for a zone under the name asked for, whichever of its names it is; only the
  // others need asking zone by zone, a formatter each, for their own spelling.
  const spellsAsAsked = ['Asia/Calcutta', 'Asia/Kolkata'].every((zone) => knownZone(zone) === zone);
  // A country's or a city's zone is its own row, or the row that keeps its clock. A zone found
  // under the engine's spelling lends that row its name too, so "Chuuk" finds the engine's Truk.
  const byTz = new Map(zoneNames.map((entry) => [entry.tz, entry]));
  const ownRows = index.zones.map((zone) => {
    if (typeof zone !== 'string') return [];
    const exact = exactRows.get(zone);
    if (exact) return exact;
    const spelled = spellsAsAsked ? undefined : exactRows.get(knownZone(zone));
    for (const tz of spelled ?? []) {
      const entry = byTz.get(tz);
      const key = normalize(zone);
      if (entry && !entry.old.some((name) => name.key === key)) entry.old.push({ key, text: cityOf(zone) });
    }
    return spelled ?? sameClockRows.get(todayOf(zone)) ?? [];
  });
  // An offset or an abbreviation is every row on that zone's clock, the links to it included.
  const clockRows = index.zones.map((zone, n) => {
    if (typeof zone !== 'string') return [];
    return [...new Set([...ownRows[n], ...exactRows.get(zone) ?? [], ...sameClockRows.get(zone) ?? []])];
  });
  const rowsOf = (numbers, table) => {
    const rows = [];
    for (const n of Array.isArray(numbers) ? numbers : []) {
      for (const tz of table[n] ?? []) if (!rows.includes(tz)) rows.push(tz);
    }
    return rows;
  };

  const countries = new Map();
  // The index folds each country's names for search, as it does the cities'.
  for (const [code, name, numbers, keys] of index.countries) {
    if (typeof code !== 'string' || typeof name !== 'string') continue;
    countries.set(code, {
      code: code.toLowerCase(),
      keys: Array.isArray(keys) ? keys.filter((key) => typeof key === 'string') : [],
      text: name,
      rows: rowsOf(numbers, ownRows),
    });
  }
  // An abbreviation's zones come most people's first, each beside the offset it names there.
  const abbreviations = new Map();
  for (const [abbreviation, numbers, offsets] of index.abbreviations) {
    if (typeof abbreviation !== 'string' || !Array.isArray(numbers)) continue;
    const rows = [];
    const minutes = new Map();
    numbers.forEach((n, i) => {
      for (const tz of clockRows[n] ?? []) {
        if (rows.includes(tz)) continue;
        rows.push(tz);
        if (Array.isArray(offsets) && Number.isInteger(offsets[i])) minutes.set(tz, offsets[i]);
      }
    });
    abbreviations.set(abbreviation.toLowerCase(), { text: abbreviation, rows, minutes });
  }
  // The offsets each zone uses today narrow an offset search down to the zones worth asking the
  // engine about: a formatter per zone would cost more than the whole search.
  const offsetRows = new Map();
  for (const [minutes, numbers] of Array.isArray(index.offsets) ? index.offsets : []) {
    if (Number.isInteger(minutes)) offsetRows.set(minutes, rowsOf(numbers, clockRows));
  }

  // Every city's names, folded by the index, on its line of one long text, so a keystroke is a few
  // string searches instead of a walk over tens of thousands of names. A city is read from its
  // line only when a search finds it: both texts' lines are found by their line breaks, so that the
  // index's text is not copied into tens of thousands of strings of which a search reads a handful.
  const hay = typeof index.cityKeys === 'string' && index.cityKeys.startsWith('\n') ? index.cityKeys : '\n';
  return {
    zoneNames, countries, abbreviations, offsetRows, ownRows,
    cityText: index.cities, cityEnds: lineEnds(index.cities), cities: new Map(), keyStarts: lineEnds(hay), hay,
    engineZones, offsets: { at: NaN, byZone: new Map() },
  };
}

// Where each line of `text` ends: its line breaks, and its end when no break closes the last line.
// A line of the cities' keys starts at the break before it. Counted first, so the positions go
// straight into their typed array.
function lineEnds(text) {
  let count = text.endsWith('\n') ? 0 : 1;
  for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) count += 1;
  const ends = new Int32Array(count);
  let n = 0;
  for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) ends[n++] = at;
  if (n < count) ends[n] = text.length;
  return ends;
}

// The city on a line of the index, as its rows and the text found through it, or null when the
// line is unreadable or its zone has no row in the list.
function readCity(prepared, number) {
  const { cityText, cityEnds } = prepared;
  const end = cityEnds[number];
  const line = end === undefined ? '' : cityText.slice(number > 0 ? cityEnds[number - 1] + 1 : 0, end);
  const [encoded, code, zone] = line.split('\t');
  const name = cityLineName(encoded);
  const rows = prepared.ownRows[Number(zone)];
  if (!name || !code || !Number.isInteger(Number(zone)) || !rows?.length) return null;
  return { rows, text: name + ', ' + (prepared.countries.get(code)?.text ?? code) };
}

function cityOn(prepared, number) {
  const { cities } = prepared;
  if (!cities.has(number)) cities.set(number, readCity(prepared, number));
  return cities.get(number);
}

function cityAt(prepared, position) {
  const { keyStarts } = prepared;
  let low = 0;
  let high = keyStarts.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (keyStarts[middle] <= position) low = middle;
    else high = middle - 1;
  }
  return low;
}

// The cities whose names start a word with the query, each marked exact when a whole name is the
// query. A short query finds only whole names ("LA", "SF"): as a prefix it would match thousands.
// A line's names are parted by a tab.
function findCities(prepared, query) {
  const { hay } = prepared;
  const hits = new Map();
  const leads = query.length >= MIN_CITY_QUERY ? ['\n', '\t', ' '] : ['\n', '\t'];
  for (const lead of leads) {
    const needle = lead + query;
    for (let at = hay.indexOf(needle); at >= 0; at = hay.indexOf(needle, at + 1)) {
      const next = hay[at + needle.length];
      const whole = lead !== ' ' && (next === '\n' || next === '\t');
      if (!whole && query.length < MIN_CITY_QUERY) continue;
      const city = cityAt(prepared, at);
      hits.set(city, hits.get(city) === true || whole);
    }
  }
  return [...hits].sort((a, b) => a[0] - b[0]);
}

// "St. Petersburg" and "Saint Petersburg" are one name.
function spellings(query) {
  const saint = /^(st|ste|saint|sainte)( .*)$/.exec(query);
  if (!saint) return [query];
  const other = { st: 'saint', ste: 'sainte', saint: 'st', sainte: 'ste' }[saint[1]];
  return [query, other + saint[2]];
}

function offsetOf(prepared, tz, date) {
  const { offsets } = prepared;
  if (offsets.at !== date.getTime()) {
    offsets.at = date.getTime();
    offsets.byZone.clear();
  }
  if (!offsets.byZone.has(tz)) offsets.byZone.set(tz, offsetMinutesAt(tz, date.getTime()));
  return offsets.byZone.get(tz);
}

// How closely a row's match fits the query: a whole name or alias, a whole code or abbreviation.
export const WHOLE_NAME = 2;
export const WHOLE_CODE = 1;

// Returns a map from the engine's identifier of each row found to { own, via, exact, peopleRank,
// abbreviation? }: own when the row was found by one of its own names, via the text to show under
// its city (empty for today's name; the offset for a fixed Etc/GMT zone, whose name reads the other
// way), exact WHOLE_NAME or WHOLE_CODE when the query is all of a name or a code, else 0;
// peopleRank, lower for more people: -1 for a row found through a country, for one found through a
// city that city's place in the index, where cities come most populous first; and for a row found
// by an abbreviation { text, minutes, order }: the offset it names there and the row's place among
// the abbreviation's, those of the offset most people live on first.
function search(prepared, text, date) {
  const found = new Map();
  const give = (tz, own, via, exact = 0, peopleRank = undefined) => {
    const had = found.get(tz);
    if (!had) found.set(tz, { own, via, exact, peopleRank });
    else {
      if (exact > had.exact) had.exact = exact;
      if (peopleRank !== undefined && !(had.peopleRank <= peopleRank)) had.peopleRank = peopleRank;
    }
  };
  const query = normalize(text);
  for (const spelling of query ? spellings(query) : []) {
    for (const { tz, own, city, old, says } of prepared.zoneNames) {
      if (own.includes(spelling)) give(tz, true, says, city === spelling ? WHOLE_NAME : 0);
      else {
        const former = old.find((name) => name.key.includes(spelling));
        if (former) give(tz, true, former.text, normalize(former.text) === spelling ? WHOLE_NAME : 0);
      }
    }
    for (const country of prepared.countries.values()) {
      const exact = country.keys.includes(spelling) ? WHOLE_NAME : spelling === country.code ? WHOLE_CODE : 0;
      if (exact || country.keys.some((key) => startsWord(key, spelling))) {
        for (const tz of country.rows) give(tz, false, country.text, exact, COUNTRY_RANK);
      }
    }
    const abbreviation = prepared.abbreviations.get(spelling.replace(/ /g, ''));
    (abbreviation?.rows ?? []).forEach((tz, order) => {
      give(tz, false, abbreviation.text, WHOLE_CODE);
      const minutes = abbreviation.minutes.get(tz);
      if (Number.isInteger(minutes)) found.get(tz).abbreviation ??= { text: abbreviation.text, minutes, order };
    });
    if (found.size < prepared.engineZones.length) {
      for (const [number, whole] of findCities(prepared, spelling)) {
        const city = cityOn(prepared, number);
        for (const tz of city?.rows ?? []) give(tz, false, city.text, whole ? WHOLE_NAME : 0, number);
      }
    }
  }
  const offset = parseOffset(text);
  if (offset !== null) {
    for (const tz of prepared.offsetRows.get(offset) ?? []) {
      if (offsetOf(prepared, tz, date) === offset) give(tz, false, utcOffsetText(offset), WHOLE_CODE);
    }
  }
  return found;
}

// A finder over the place index for the engine's zones: (text, date) -> the map search gives.
export function makeFinder(index, naming, engineZones) {
  if (!isIndex(index)) throw new TypeError('not a place index');
  const prepared = prepare(index, naming, engineZones);
  return (text, date) => search(prepared, text, date);
}

// Rows found by a whole name lead, their own names before places, then whole codes, then rows
// found by their own names, then rows found through a place.
function fitLevel({ own, exact }) {
  const level = exact === WHOLE_NAME ? 0 : exact === WHOLE_CODE ? 2 : 4;
  return level + (own ? 0 : 1);
}

// Of two rows found through places, the one of more people first: an abbreviation's rows keep its
// order ("ist" is India's before Ireland's), and a place of more people comes before one of fewer:
// "geneva" means Geneva, Switzerland before Geneva, Illinois, "holland" the Netherlands before
// Holland, Michigan. Rows found by their own names keep the list's order.
export function comparePeople(p, q) {
  if (p.own || q.own) return 0;
  const byAbbreviation = (p.abbreviation?.order ?? Infinity) - (q.abbreviation?.order ?? Infinity);
  if (byAbbreviation) return byAbbreviation;
  const a = p.peopleRank ?? Infinity;
  const b = q.peopleRank ?? Infinity;
  return a === b ? 0 : a < b ? -1 : 1;
}

/**
 * The places a search found (the map a finder gives for `text`), best first, as
 * [{ tz, label, fixed? }]: by how closely each fits, then by people, then in the list's order of
 * city names (cityName(tz) gives a row's). A text of fewer than three letters keeps only whole names
 * and codes. The label is the city, or the place found through and the city: "San Francisco,
 * United States (Los Angeles)". A place named by an abbreviation is the offset it names
 * (fixed: { text, minutes }): a time given with it is read at that offset whatever the zone's clock
 * shows that day, so "9am pdt" in January is 9:00 at UTC-7.
 */
export function rankedPlaces(found, text, cityName) {
  let entries = [...found];
  if (text.replace(/\s/g, '').length < MIN_PART) entries = entries.filter(([, place]) => place.exact);
  entries.sort(([a, p], [b, q]) => fitLevel(p) - fitLevel(q) || comparePeople(p, q) ||
    compareCityNames(cityName(a), cityName(b)) || (a < b ? -1 : a > b ? 1 : 0));
  return entries.map(([tz, place]) => {
    const city = cityName(tz);
    const label = !place.via || place.via === city ? city : `${place.via} (${city})`;
    const { abbreviation } = place;
    return abbreviation && place.exact === WHOLE_CODE ? { tz, label, fixed: abbreviation } : { tz, label };
  });
}
