// Finds zones by what people call them: today's and old zone names, countries, cities, time
// abbreviations and offsets from UTC, says under each row found through a place which place it was,
// and moves those rows after the rows found by their own names. The place index is large, so it
// loads only when the search is about to be used; until then, and whenever it cannot load, the
// board searches identifiers and labels.

import { addStyles } from './feature_styles.js';
import { WHOLE_CODE, WHOLE_NAME, comparePeople, makeFinder, parseOffset, rankedPlaces } from '../core/place_finder.js';
import { cityOf } from '../core/zone_time.js';

addStyles('.tz-via { font-size: 0.7rem; font-weight: 200; color: var(--subtle); margin-top: 2px; }');

/**
 * Gives the board { findPlaces(texts, date), placesNamed(text, date), setFoundVia(row, text),
 * orderFoundRows(own, viaPlace), followsInstant(text), ready() }. findPlaces gives the rows found
 * for a text, or for each of several texts at once, and null until the index has loaded; the
 * board's search is applied again once it has. placesNamed gives the places a text names, best
 * first, as the launcher ranks them ([] until the index has loaded).
 */
export function setUp(board) {
  const listEl = board.elements.list;
  const searchInput = board.elements.search;
  let finder = null;
  // How closely each row found by the last search fits it as a whole: such rows lead the list.
  let exactZones = new Map();
  // Each row found through places and what it was found through, for their order by people.
  let foundPlaces = new Map();
  // Each row's place in the order the board built the list, the rows a search has moved to the
  // front or the end, and the found-through line under each row's city.
  let homeIndex = new Map();
  let movedFront = [];
  let movedEnd = [];
  const viaLines = new WeakMap();

  // A finder that fails leaves the search to the identifiers and labels.
  function findPlaces(texts, date) {
    exactZones = new Map();
    foundPlaces = new Map();
    if (!finder) return null;
    try {
      const found = new Map();
      for (const text of [texts].flat()) {
        for (const [tz, place] of finder(text, date)) if (!found.has(tz)) found.set(tz, place);
      }
      for (const [tz, place] of found) if (place.exact) exactZones.set(tz, place.exact);
      foundPlaces = found;
      return found;
    } catch {
      return null;
    }
  }

  function placesNamed(text, date) {
    if (!finder) return [];
    try {
      const naming = board.zoneNaming();
      return rankedPlaces(finder(text, date), text, (tz) => cityOf(naming.current.get(tz) ?? tz));
    } catch {
      return [];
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

  // Whether the rows shown already lead with `front` and end with `end`; hidden rows do not count.
  function isInPlace(front, end) {
    const shown = [...listEl.children].filter((row) => row.style.display !== 'none');
    return front.every((row, i) => shown[i] === row) &&
      end.every((row, i) => shown[shown.length - end.length + i] === row);
  }

  // Rows found by a whole name or alias come first, their own names before places ("LA" leads with
  // Los Angeles), then rows found by a whole code (Laos's LA), then the rows whose own name
  // matches, then rows found through a place, each in list order except that rows found through
  // places put the place of more people first. Only the rows that lead or trail move, so a
  // keystroke moves few rows.
  function orderFoundRows(own, viaPlace) {
    // An emptied search asks the finder nothing, so the last search's whole-name fits are void.
    if (searchInput.value.trim() === '') {
      exactZones = new Map();
      foundPlaces = new Map();
    }
    const byHome = (a, b) => homeIndex.get(a) - homeIndex.get(b);
    // Rows found through places: the place of more people first ("birmingham": England's).
    const byPeople = (a, b) => {
      const p = foundPlaces.get(a.dataset.id);
      const q = foundPlaces.get(b.dataset.id);
      return (p && q ? comparePeople(p, q) : 0) || byHome(a, b);
    };
    const fit = (level) => (row) => exactZones.get(row.dataset.id) === level;
    const front = [WHOLE_NAME, WHOLE_CODE].flatMap((level) =>
      [...own.filter(fit(level)).sort(byHome), ...viaPlace.filter(fit(level)).sort(byPeople)]);
    const leading = new Set(front);
    const end = viaPlace.filter((row) => !leading.has(row)).sort(byPeople);
    const sameAs = (rows, moved) => rows.length === moved.length && rows.every((row, i) => row === moved[i]);
    if (sameAs(front, movedFront) && sameAs(end, movedEnd) && isInPlace(front, end)) return;
    if (movedFront.length + movedEnd.length === 0 && isInPlace(front, end)) return;
    // Moving a row takes the focus from it; the focus stays with its row.
    const focused = document.activeElement;
    const moved = [...movedFront, ...movedEnd].sort(byHome);
    const pending = new Set(moved);
    for (const row of moved) {
      pending.delete(row);
      const at = homeIndex.get(row);
      let next = listEl.firstElementChild;
      while (next && (pending.has(next) || next === row || homeIndex.get(next) < at)) next = next.nextElementSibling;
      listEl.insertBefore(row, next);
    }
    listEl.prepend(...front);
    listEl.append(...end);
    movedFront = front;
    movedEnd = end;
    if (focused instanceof HTMLElement && focused !== document.activeElement && listEl.contains(focused)) {
      focused.focus({ preventScroll: true });
    }
  }

  // The board has built its rows afresh, in their home order; none has moved yet.
  function listBuilt() {
    homeIndex = new Map([...listEl.children].map((row, at) => [row, at]));
    movedFront = [];
    movedEnd = [];
  }

  let loading = null;
  function loadIndex() {
    loading ??= import('../core/place_index.js')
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
  // A pointer on its way to the field gives the index a head start on the first keystroke.
  searchInput.addEventListener('pointerenter', loadIndex, { once: true });
  searchInput.addEventListener('focus', loadIndex, { once: true });
  searchInput.addEventListener('input', loadIndex, { once: true });
  // Rows found by an offset change with the instant shown.
  const followsInstant = (text) => finder !== null && parseOffset(text) !== null;
  return { findPlaces, placesNamed, setFoundVia, orderFoundRows, followsInstant, ready: () => finder !== null };
}
