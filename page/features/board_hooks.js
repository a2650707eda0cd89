// What feature modules hang on the board: listeners of its events, and the notes they add to its
// rows and its header. Modules reach them through board.on, board.addRowNote and board.addHeaderNote;
// the board tells its events and reads the notes as it draws.
import { wallOf } from '../core/zone_time.js';

// `added()` runs whenever a note is added, so that the rows shown take it up.
export function makeHooks(added) {
  const listeners = new Map();
  // What modules add to a row's small type, by place: 'region' after the region line's offset,
  // 'status' under the row's date, 'description' as the row's hover text and accessible description.
  // Each note answers a text for a zone at an instant ('' for none).
  const rowNotes = { region: [], status: [], description: [] };
  // What modules add under the reference label, for the zone the header shows.
  const headerNotes = [];
  const joined = (notes, tz, at, wall) => notes.map((note) => note(tz, at, wall)).filter(Boolean).join(' · ');

  return Object.freeze({
    tell(event, detail) {
      for (const listener of listeners.get(event) ?? []) listener(detail);
    },
    on(event, listener) {
      if (!listeners.has(event)) listeners.set(event, []);
      listeners.get(event).push(listener);
    },
    rowNote: (place, tz, at, wall = wallOf(tz, at)) => joined(rowNotes[place], tz, at, wall),
    // The wall clock is read only when some module has a header note.
    headerNote: (tz, at) => (headerNotes.length ? joined(headerNotes, tz, at, wallOf(tz, at)) : ''),
    addRowNote(place, note) {
      if (!Object.hasOwn(rowNotes, place)) throw new RangeError('no row note place ' + place);
      rowNotes[place].push(note);
      added();
    },
    addHeaderNote(note) {
      headerNotes.push(note);
      added();
    },
  });
}
