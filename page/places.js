// Finds zones by what people call them: today's and old zone names, countries, cities, time
// abbreviations and offsets from UTC, says under each row found through a place which place it was,
// and moves those rows after the rows found by their own names. The place index is large, so it
// loads only when the search is first used; until then, and whenever it cannot load, the board
// searches identifiers and labels.

import { addStyles } from './feature_styles.js';
import { cityOf, offsetMinutesAt, utcOffsetText } from './zone_time.js';

addStyles('.tz-via { font-size: 0.7rem; font-weight: 200; color: var(--subtle); margin-top: 2px; }');

// A short prefix matches thousands of towns; from three letters on the cities take part.
const MIN_CITY_QUERY = 3;
const LETTER_FOLDS = { ß: 'ss', æ: 'ae', œ: 'oe', ø: 'o', ł: 'l', đ: 'd', ð: 'd', þ: 'th', ı: 'i' };


// Case, accents and punctuation never decide a match: "Zürich", "zurich" and "ZURICH" are one.
function normalize(text) {
  if (/^[A-Za-z ]*$/.test(text)) return text.toLowerCase().trim();
  return text.normalize('NFKD').replace(/\p{M}+/gu, '').toLowerCase()
    .replace(/[ßæœøłđðþı]/g, (c) => LETTER_FOLDS[c])
    .replace(/['’ʼ`]/g, '')
    .replace(/[^\p{L}\p{N}]+/gu, ' ')
    .trim();
}

function startsWord(text, query) {
  return text.startsWith(query) || text.includes(' ' + query);
}

// "+5:30", "UTC+9", "GMT-3", "+0530", "utc -3.30": minutes east of UTC, or null. "UTC" and "Z"
// alone mean UTC itself.
function parseOffset(text) {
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

function countryNamer() {
  try {
    const names = new Intl.DisplayNames(['en'], { type: 'region' });
    return (code) => {
      try {
        return names.of(code);
      } catch {
        return undefined;
      }
    };
  } catch {
    return () => undefined;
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
    zoneNames.push({ tz, own: normalize(shown), old });
  }
  const byShown = new Map(zoneNames.map((entry) => [current.get(entry.tz) ?? entry.tz, entry]));
  for (const [name, target] of Object.entries(links)) {
    const entry = byShown.get(target);
    if (entry && !listed.has(name) && name !== entry.tz) entry.old.push({ key: normalize(name), text: cityOf(name) });
  }
  const zoneRows = index.zones.map((zone) => {
    if (typeof zone !== 'string') return [];
    return exactRows.get(zone) ?? sameClockRows.get(zone) ?? [];
  });
  const rowsOf = (numbers) => {
    const rows = [];
    for (const n of Array.isArray(numbers) ? numbers : []) {
      for (const tz of zoneRows[n] ?? []) if (!rows.includes(tz)) rows.push(tz);
    }
    return rows;
  };

  const nameOfCountry = countryNamer();
  const countries = new Map();
  for (const [code, name, numbers] of index.countries) {
    if (typeof code !== 'string' || typeof name !== 'string') continue;
    const shownName = nameOfCountry(code) ?? name;
    countries.set(code, {
      code: code.toLowerCase(),
      keys: [...new Set([normalize(name), normalize(shownName)])],
      text: shownName,
      rows: rowsOf(numbers),
    });
  }
  const abbreviations = new Map();
  for (const [abbreviation, numbers] of index.abbreviations) {
    if (typeof abbreviation === 'string') abbreviations.set(abbreviation.toLowerCase(), { text: abbreviation, rows: rowsOf(numbers) });
  }
  // The offsets each zone uses today narrow an offset search down to the zones worth asking the
  // engine about: a formatter per zone would cost more than the whole search.
  const offsetRows = new Map();
  for (const [minutes, numbers] of Array.isArray(index.offsets) ? index.offsets : []) {
    if (Number.isInteger(minutes)) offsetRows.set(minutes, rowsOf(numbers));
  }

  // Every city name (and its ASCII form) on a line of one long text, so a keystroke is a few
  // string searches instead of a walk over tens of thousands of names.
  const lines = index.cities.split('\n');
  const cityText = [];
  const cityZone = [];
  const starts = [];
  const owners = [];
  const hay = [];
  let length = 0;
  for (const line of lines) {
    const [name, code, zone, ascii] = line.split('\t');
    const number = Number(zone);
    if (!name || !code || !Number.isInteger(number) || !zoneRows[number]?.length) continue;
    const city = cityText.length;
    cityText.push(name + ', ' + (countries.get(code)?.text ?? code));
    cityZone.push(number);
    const keys = new Set([normalize(name)]);
    if (ascii) keys.add(normalize(ascii));
    for (const key of keys) {
      starts.push(length);
      owners.push(city);
      hay.push(key);
      length += key.length + 1;
    }
  }
  return {
    zoneNames, countries, abbreviations, offsetRows, zoneRows, cityText, cityZone,
    starts: Int32Array.from(starts), owners: Int32Array.from(owners), hay: '\n' + hay.join('\n') + '\n',
    engineZones, offsets: { at: NaN, byZone: new Map() },
  };
}

function cityAt(prepared, position) {
  const { starts, owners } = prepared;
  let low = 0;
  let high = starts.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (starts[middle] <= position) low = middle;
    else high = middle - 1;
  }
  return owners[low];
}

function findCities(prepared, query) {
  const { hay } = prepared;
  const hits = new Set();
  for (const lead of ['\n', ' ']) {
    const needle = lead + query;
    for (let at = hay.indexOf(needle); at >= 0; at = hay.indexOf(needle, at + 1)) hits.add(cityAt(prepared, at));
  }
  return [...hits].sort((a, b) => a - b);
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

// Returns a map from the engine's identifier of each row found to { own, via }: own when the row
// was found by one of its own names, via the text to show under its city (empty for today's name).
function search(prepared, text, date) {
  const found = new Map();
  const give = (tz, own, via) => {
    if (!found.has(tz)) found.set(tz, { own, via });
  };
  const query = normalize(text);
  if (query) {
    for (const { tz, own, old } of prepared.zoneNames) {
      if (own.includes(query)) give(tz, true, '');
      else {
        const former = old.find((name) => name.key.includes(query));
        if (former) give(tz, true, former.text);
      }
    }
    for (const country of prepared.countries.values()) {
      if (query === country.code || country.keys.some((key) => startsWord(key, query))) {
        for (const tz of country.rows) give(tz, false, country.text);
      }
    }
    const abbreviation = prepared.abbreviations.get(query.replace(/ /g, ''));
    for (const tz of abbreviation?.rows ?? []) give(tz, false, abbreviation.text);
  }
  const offset = parseOffset(text);
  if (offset !== null) {
    for (const tz of prepared.offsetRows.get(offset) ?? []) {
      if (offsetOf(prepared, tz, date) === offset) give(tz, false, utcOffsetText(offset));
    }
  }
  if (query.length >= MIN_CITY_QUERY && found.size < prepared.engineZones.length) {
    for (const city of findCities(prepared, query)) {
      for (const tz of prepared.zoneRows[prepared.cityZone[city]]) give(tz, false, prepared.cityText[city]);
    }
  }
  return found;
}

function makeFinder(index, naming, engineZones) {
  if (!isIndex(index)) throw new TypeError('not a place index');
  const prepared = prepare(index, naming, engineZones);
  return (text, date) => search(prepared, text, date);
}

/**
 * Gives the board { findPlaces(text, date), setFoundVia(row, text), orderFoundRows(own, viaPlace),
 * followsInstant(text), ready() }. findPlaces gives null until the index has loaded; the board's search is applied again
 * once it has.
 */
export function setUp(board) {
  const listEl = board.elements.list;
  const searchInput = board.elements.search;
  let finder = null;
  // Each row's place in the order the board built the list, the rows a search has moved to its end,
  // and the found-through line under each row's city.
  let homeIndex = new Map();
  let movedRows = [];
  const viaLines = new WeakMap();

  // A finder that fails leaves the search to the identifiers and labels.
  function findPlaces(text, date) {
    if (!finder) return null;
    try {
      return finder(text, date);
    } catch {
      return null;
    }
  }

  // The small line under the city that says through which place a row was found.
  function setFoundVia(row, text) {
    let line = viaLines.get(row);
    if (!text) {
      if (line) {
        line.remove();
        viaLines.delete(row);
      }
      return;
    }
    if (!line) {
      line = document.createElement('span');
      line.className = 'tz-via';
      row.querySelector('.tz-city').after(line);
      viaLines.set(row, line);
    }
    if (line.textContent !== text) line.textContent = text;
  }

  // Rows whose own name matches come first, then rows found through a place, each in list order.
  // Only the rows found through a place move (to the end), so a keystroke moves few rows.
  function orderFoundRows(own, viaPlace) {
    const byHome = (a, b) => homeIndex.get(a) - homeIndex.get(b);
    const wanted = own.length ? viaPlace.slice().sort(byHome) : [];
    let tail = listEl.lastElementChild;
    let settled = wanted.length === movedRows.length;
    for (let i = wanted.length - 1; settled && i >= 0; i -= 1) {
      settled = tail === wanted[i] && movedRows.includes(tail);
      tail = tail?.previousElementSibling;
    }
    if (settled) return;
    const pending = new Set(movedRows);
    for (const row of movedRows.sort(byHome)) {
      pending.delete(row);
      const at = homeIndex.get(row);
      let next = listEl.firstElementChild;
      while (next && !pending.has(next) && (next === row || homeIndex.get(next) < at)) next = next.nextElementSibling;
      listEl.insertBefore(row, next);
    }
    listEl.append(...wanted);
    movedRows = wanted;
  }

  // The board has built its rows afresh, in their home order; none has moved yet.
  function listBuilt() {
    homeIndex = new Map([...listEl.children].map((row, at) => [row, at]));
    movedRows = [];
  }

  let loading = null;
  function loadIndex() {
    loading ??= import('./place_index.js')
      .then((index) => {
        finder = makeFinder(index.default, board.zoneNaming(), board.zones());
        listBuilt();
        if (searchInput.value.trim() !== '') board.applySearch();
      })
      .catch(() => {
        // Without its index the search keeps to identifiers and labels, as it always has.
      });
  }

  board.on('list-built', listBuilt);
  searchInput.addEventListener('focus', loadIndex, { once: true });
  searchInput.addEventListener('input', loadIndex, { once: true });
  // Rows found by an offset change with the instant shown.
  const followsInstant = (text) => finder !== null && parseOffset(text) !== null;
  return { findPlaces, setFoundVia, orderFoundRows, followsInstant, ready: () => finder !== null };
}
