// Shows what the desktop's launcher search asked for: a zone's row scrolled into view and marked
// until the next click, the base time set to the instant a result named, or the launcher's text in
// the search field. The request comes from outside the page, so only a listed zone, a real instant
// and a short text are taken.
import { addStyles } from './feature_styles.js';

addStyles('.tz-row.launcher-shown { box-shadow: inset 3px 0 0 var(--accent); background: var(--pinned-bg); }');

// As the host allows: Date's range. A launcher's longest text is the build's table of input limits.
const MAX_INSTANT = 8.64e15;
const limits = import('../core/input_limits.js');

export function setUp(board) {
  const onRequest = board.bridge?.desktop?.onLauncherRequest;
  if (typeof onRequest !== 'function') return;
  const { search } = board.elements;
  let marked = null;

  function unmark() {
    marked?.classList.remove('launcher-shown');
    marked = null;
  }
  document.addEventListener('pointerdown', unmark, true);

  function setSearch(text) {
    search.value = text;
    board.applySearch();
    search.focus();
  }

  function showZone(tz, at) {
    const timed = typeof at === 'number' && Number.isFinite(at) && Math.abs(at) <= MAX_INSTANT;
    if (!board.zones().includes(tz) || (at != null && !timed)) return;
    if (timed) board.setBaseTime(at);
    let row = board.rowOf(tz);
    // A standing search that hides the row gives way to it.
    if (row && row.style.display === 'none') setSearch('');
    row = board.rowOf(tz);
    if (!row) return;
    unmark();
    marked = row;
    row.classList.add('launcher-shown');
    row.scrollIntoView({ block: 'center' });
  }

  // The rows are built once the page has loaded; a request that came first waits for them.
  let built = false;
  let waiting = null;
  board.on('list-built', () => {
    built = true;
    const request = waiting;
    waiting = null;
    if (request) take(request);
  });

  function take(request) {
    if (request === null || typeof request !== 'object') return;
    if (!built) {
      waiting = request;
      return;
    }
    const { place, at, search: text } = request;
    if (typeof place === 'string') showZone(place, at);
    else if (typeof text === 'string') {
      limits.then(({ QUERY_MAX_BYTES }) => { if (text.length <= QUERY_MAX_BYTES) setSearch(text); }, () => {});
    }
  }
  onRequest(take);
  // A request that opened the window waited for the page to listen.
  Promise.resolve(board.bridge.desktop.launcherRequest?.()).then(take, () => {});
}
