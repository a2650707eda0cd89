// The big time as a text field: type a time, for the reference zone or any zone of the list.
import { addStyles } from './feature_styles.js';
import { parseTimeEntry } from '../core/time_parse.js';
import { wallTimeText } from '../core/zone_time.js';

addStyles(`
.time-entry {
  width: 6ch;
  max-width: 90vw;
  padding: 0;
  text-align: center;
  cursor: text;
  border-bottom: 1px solid var(--border);
}
.time-entry[aria-invalid="true"] { border-bottom-color: #e81123; }
/* The note takes no room: it shows in the header's bottom padding. */
.time-note { height: 0; overflow: visible; font-size: 0.75rem; line-height: 1.5rem; color: var(--subtle); font-weight: 200; }
`);

const SET_TIME_ITEM =
  '<div id="cm-set-time" class="cm-item" role="menuitem" tabindex="-1">' +
    '<svg aria-hidden="true" viewBox="0 0 24 24" fill="none" stroke-linecap="round" stroke-linejoin="round"><circle cx="12" cy="12" r="10"/><path d="M12 6v6l4 2"/></svg>' +
    '<span>Set Time Here…</span>' +
  '</div>';

// A press on the time that travels no further than this is a click: the scrub has not stepped.
const CLICK_SLOP = 1;
const NOTE_MS = 8000;

function spanText(ms) {
  const minutes = Math.round(ms / 60000);
  if (minutes % 60 !== 0) return minutes + ' minutes';
  return minutes === 60 ? '1 hour' : minutes / 60 + ' hours';
}

// Gives the board { open(zone) }: the header's time becomes a text field for that zone's wall clock.
export function setUp(board) {
  const { mainTime, mainDate, scrubArea } = board.elements;
  const input = document.createElement('input');
  input.type = 'text';
  input.id = 'time-entry';
  input.className = 'time-value time-entry';
  input.autocomplete = 'off';
  input.spellcheck = false;
  input.hidden = true;
  input.enterKeyHint = 'done';
  input.setAttribute('aria-describedby', 'time-note');
  mainTime.after(input);

  const note = document.createElement('div');
  note.id = 'time-note';
  note.className = 'time-note';
  note.setAttribute('aria-live', 'polite');
  mainDate.after(note);

  let zone = null;
  let noteTimer = 0;
  let press = null;

  function say(text, lasting) {
    clearTimeout(noteTimer);
    note.textContent = text;
    if (text && !lasting) noteTimer = setTimeout(() => { note.textContent = ''; }, NOTE_MS);
  }

  // The field grows with its text; the big figures are about one "ch" wide each.
  function fit() {
    input.style.width = Math.max(input.value.length, 5) + 1 + 'ch';
  }

  function open(tz) {
    zone = tz;
    board.showHeaderZone(tz === board.referenceZone() ? null : tz);
    input.value = board.timeText(tz, board.baseTime());
    input.removeAttribute('aria-invalid');
    input.setAttribute('aria-label', 'Time in ' + board.displayName(tz));
    say('', true);
    mainTime.hidden = true;
    input.hidden = false;
    fit();
    input.focus({ preventScroll: true });
    input.select();
  }

  function close(refocus) {
    if (zone === null) return;
    zone = null;
    mainTime.hidden = false;
    input.hidden = true;
    board.showHeaderZone(null);
    if (refocus) scrubArea.focus({ preventScroll: true });
  }

  function apply() {
    const tz = zone;
    const result = parseTimeEntry(input.value, { zone: tz, shown: board.baseTime(), now: Date.now() });
    if (result.error) {
      input.setAttribute('aria-invalid', 'true');
      say(result.error, true);
      return;
    }
    board.setBaseTime(result.instant);
    close(true);
    if (result.gapMs > 0) {
      const shownAs = board.timeText(tz, result.instant);
      const typed = wallTimeText(result.typedWall.hour, result.typedWall.minute, board.timeOptions());
      say(`${typed} is skipped in ${board.displayName(tz)} that day: clocks go forward ` +
        `${spanText(result.gapMs)}, so ${shownAs}.`, false);
    } else {
      say('', true);
    }
  }

  input.addEventListener('keydown', (e) => {
    if (e.isComposing) return;
    if (e.key === 'Enter') {
      e.preventDefault();
      apply();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      say('', true);
      close(true);
    }
  });
  input.addEventListener('input', () => {
    input.removeAttribute('aria-invalid');
    fit();
  });
  // A press inside the field places the caret; it must not start a scrub.
  input.addEventListener('mousedown', (e) => e.stopPropagation());
  input.addEventListener('touchstart', (e) => e.stopPropagation(), { passive: true });
  input.addEventListener('blur', () => {
    // Leaving the whole window keeps the text; moving elsewhere in the page cancels it.
    if (document.hasFocus()) close(false);
  });
  window.addEventListener('pointerdown', (e) => {
    if (zone !== null && e.target !== input) close(false);
  }, true);

  mainTime.addEventListener('pointerdown', (e) => {
    press = e.button === 0 ? { x: e.clientX, travel: 0 } : null;
  });
  window.addEventListener('pointermove', (e) => {
    if (press) press.travel = Math.max(press.travel, Math.abs(e.clientX - press.x));
  });
  mainTime.addEventListener('click', () => {
    const clicked = press !== null && press.travel <= CLICK_SLOP;
    press = null;
    if (clicked) open(board.referenceZone());
  });

  // In the row menu after Copy Time: the typed time is for the menu's zone.
  board.elements.menu.querySelector('.cm-divider').insertAdjacentHTML('beforebegin', SET_TIME_ITEM);
  document.getElementById('cm-set-time').addEventListener('click', () => {
    const tz = board.menuZone();
    board.closeCM();
    if (tz !== null) open(tz);
  });

  return { open };
}
