// The board's search answers conversions: while the field holds a time and a place ("9am tokyo",
// "tomorrow 9am in tokyo") or a conversion ("15:30 london in kolkata", "3pm pst to berlin"), the
// list shows the places found and a line above it says what the time is here or there, as the
// launcher search says it. Enter in the field, or the line itself, sets the base time to it.
// The words are read by the query grammar the launcher uses; a text that is a place alone is the
// board's plain search, and the board asks for a reading only when that finds nothing.
import { addStyles } from './feature_styles.js';
import { conversionText, instantAt } from '../core/conversion.js';
import { splitTerms, understand } from '../core/query_grammar.js';

addStyles(`
.search-answer {
  padding: 0.6rem 1.5rem;
  border-bottom: 1px solid var(--border);
  font-size: 0.9rem;
  font-weight: 200;
  letter-spacing: 0.02em;
  color: var(--accent);
  cursor: pointer;
  flex-shrink: 0;
}
.search-answer:hover { background: var(--pinned-bg); }
.search-answer[hidden] { display: none; }
`);

// The line is read out once the typing has rested this long.
const SETTLE_MS = 500;

/**
 * Gives the board { read(text), show(reading) }. read gives null for a text that no reading of the
 * grammar understands, else { places, answer }: places the texts whose rows the list shows, answer
 * null for a place alone (after "time in"), else { time, from, to, instant }. show puts a reading's
 * answer on the line, or takes the line away for null.
 */
export function setUp(board) {
  const { list, search } = board.elements;
  const line = document.createElement('div');
  line.id = 'search-answer';
  line.className = 'search-answer';
  line.setAttribute('role', 'button');
  line.tabIndex = 0;
  line.hidden = true;
  list.before(line);
  // Read out apart from the line, so focusing the line does not read it twice.
  const announcer = document.createElement('div');
  announcer.className = 'visually-hidden';
  announcer.setAttribute('role', 'status');
  document.body.append(announcer);

  let shown = null;
  let settleTimer = null;
  let announced = '';

  const instantOf = (time, place) => instantAt(time, place, { shown: board.baseTime(), now: Date.now() });

  function read(text) {
    const found = understand(splitTerms(text), { places: (place) => board.placesNamed(place), instantOf });
    if (found === null) return null;
    const places = [found.place, found.target].filter((place) => place !== '');
    if (found.instants === null) return { places, answer: null };
    const answer = { time: found.time, from: found.from[0], to: found.to?.[0] ?? null, instant: found.instants[0] };
    return { places, answer };
  }

  function lineText({ from, to, instant }) {
    return conversionText({ from, to, instant, now: board.baseTime(), here: board.referenceZone(), time: board.timeText });
  }

  function write() {
    const text = shown ? lineText(shown) : '';
    if (line.textContent !== text) line.textContent = text;
    line.hidden = shown === null;
  }

  function show(reading) {
    shown = reading?.answer ?? null;
    write();
    clearTimeout(settleTimer);
    settleTimer = setTimeout(announce, SETTLE_MS);
  }

  function announce() {
    settleTimer = null;
    const text = shown ? line.textContent : '';
    if (text !== '' && text !== announced) announcer.textContent = text;
    announced = text;
  }

  function apply() {
    if (!shown) return;
    board.setBaseTime(shown.instant);
    board.rowOf(shown.to ? shown.to.tz : shown.from.tz)?.scrollIntoView({ block: 'nearest' });
  }

  line.addEventListener('click', apply);
  search.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' || e.isComposing || !shown) return;
    e.preventDefault();
    apply();
  });
  // The time typed is read on the day shown, in the clock format shown: both follow the board.
  board.on('drawn', () => {
    if (!shown) return;
    const instant = instantOf(shown.time, shown.from);
    if (Number.isFinite(instant)) shown = { ...shown, instant };
    write();
  });
  return { read, show };
}
