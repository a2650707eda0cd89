// Working hours of the pinned zones: stored per zone, set in a small dialog from the row menu, and
// shown as a word under each pinned row's date ("working", "off work", "asleep", "day off").
import { addStyles } from './feature_styles.js';
import { readStored, writeStored } from './stored_values.js';
import { parseTimeOfDay } from '../core/time_parse.js';
import { WEEKDAY_NAMES, wallOf, wallTimeText, weekdayOf } from '../core/zone_time.js';

addStyles(`
.cm-item[hidden] { display: none; }
/* The status line reaches into the row's padding, so a row keeps its height when pinned: pins and
   clicks never move the rows below. */
.tz-display:has(> .tz-status-note:not(:empty)) { margin: -7px 0; }
.hours-modal { width: 340px; }
.hours-times { display: flex; gap: 10px; margin-bottom: 8px; }
.hours-times label { flex: 1; font-size: 0.7rem; color: var(--subtle); font-weight: 200; }
.hours-times .rename-input-wrap { margin: 4px 0 0; padding: 10px 12px; }
.hours-times input[aria-invalid="true"] { color: #e81123; }
.hours-note { min-height: 1.2rem; font-size: 0.7rem; color: var(--subtle); font-weight: 200; margin-bottom: 8px; }
.hours-days { border: none; padding: 0; margin: 0 0 20px; display: flex; gap: 4px; }
.hours-days legend { font-size: 0.7rem; color: var(--subtle); font-weight: 200; padding: 0; margin-bottom: 6px; }
.hours-day { flex: 1; position: relative; }
.hours-day input { position: absolute; opacity: 0; inset: 0; width: 100%; height: 100%; margin: 0; cursor: pointer; }
.hours-day span {
  display: block; text-align: center; padding: 8px 0; border: 1px solid var(--border); border-radius: 6px;
  font-size: 0.75rem; font-weight: 200;
}
.hours-day input:checked + span { background: var(--accent); color: var(--bg); border-color: var(--accent); }
.hours-day input:focus-visible + span { outline: 2px solid var(--accent); outline-offset: 2px; }
`);

const HOURS_KEY = 'velto-hours';
const DAY_MINUTES = 1440;
const STEP_MINUTES = 15;
// Outside working hours, these hours of the zone's night read "asleep" rather than "off work".
const SLEEP_FROM = 23 * 60;
const SLEEP_UNTIL = 7 * 60;
const FADE_MS = 300;

// 09:00-17:00, Monday to Friday. Days count from Sunday (0), as Date's getUTCDay does; an end past
// midnight is kept as more than a day's minutes and belongs to the day the hours start on.
export const DEFAULT_HOURS = Object.freeze({ start: 540, end: 1020, days: Object.freeze([1, 2, 3, 4, 5]) });
// The order the dialog lists the days in: the week as the board's dates write it, Monday first.
const DIALOG_DAYS = [1, 2, 3, 4, 5, 6, 0];

let stored = Object.create(null);
// Counts the changes of stored hours, so a view drawn from them knows when to draw again.
let changes = 0;

function isStep(minutes) {
  return Number.isInteger(minutes) && minutes % STEP_MINUTES === 0;
}

// One zone's stored hours, or null when any part of it is out of shape.
function toHours(entry) {
  if (entry === null || typeof entry !== 'object' || Array.isArray(entry)) return null;
  const { start, end, days } = entry;
  if (!isStep(start) || !isStep(end) || start < 0 || start >= DAY_MINUTES) return null;
  if (end <= start || end > start + DAY_MINUTES) return null;
  if (!Array.isArray(days) || days.length > 7) return null;
  if (!days.every((day) => Number.isInteger(day) && day >= 0 && day <= 6) || new Set(days).size !== days.length) return null;
  return Object.freeze({ start, end, days: Object.freeze([...days].sort()) });
}

function toHoursMap(parsed) {
  const value = Object.create(null);
  if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) return { value, whole: false };
  let whole = true;
  for (const [tz, entry] of Object.entries(parsed)) {
    const hours = toHours(entry);
    if (hours) value[tz] = hours;
    else whole = false;
  }
  return { value, whole };
}

export function hoursChanges() {
  return changes;
}

export function hoursOf(tz) {
  return stored[tz] ?? DEFAULT_HOURS;
}

// The status word of a zone whose wall clock reads `wall`, under `hours`.
export function statusOfWall(hours, wall) {
  const minute = wall.hour * 60 + wall.minute;
  const weekday = weekdayOf(wall);
  const works = (day) => hours.days.includes(day);
  if (works(weekday) && minute >= hours.start && minute < hours.end) return 'working';
  if (hours.end > DAY_MINUTES && works((weekday + 6) % 7) && minute < hours.end - DAY_MINUTES) return 'working';
  if (minute >= SLEEP_FROM || minute < SLEEP_UNTIL) return 'asleep';
  return works(weekday) ? 'off work' : 'day off';
}

export function statusAt(tz, at) {
  return statusOfWall(hoursOf(tz), wallOf(tz, at));
}

function clockText(minutes, options) {
  const inDay = minutes % DAY_MINUTES;
  return wallTimeText(Math.floor(inDay / 60), inDay % 60, options);
}

const DIALOG_MARKUP =
  '<div class="dialog-card hours-modal" role="dialog" aria-modal="true" aria-labelledby="hours-title">' +
    '<div id="hours-title" class="rename-title">Working Hours</div>' +
    '<div class="hours-times">' +
      '<label>Start<div class="rename-input-wrap"><input type="text" id="hours-start" autocomplete="off" spellcheck="false" aria-describedby="hours-note"></div></label>' +
      '<label>End<div class="rename-input-wrap"><input type="text" id="hours-end" autocomplete="off" spellcheck="false" aria-describedby="hours-note"></div></label>' +
    '</div>' +
    '<div id="hours-note" class="hours-note" aria-live="polite"></div>' +
    '<fieldset class="hours-days"><legend>Working days</legend></fieldset>' +
    '<div class="rename-actions">' +
      '<div id="hours-cancel" class="rename-btn btn-cancel" role="button" tabindex="0">Cancel</div>' +
      '<div id="hours-save" class="rename-btn btn-save" role="button" tabindex="0">Save</div>' +
    '</div>' +
  '</div>';

const MENU_ITEM =
  '<div id="cm-hours" class="cm-item" role="menuitem" tabindex="-1" hidden>' +
    '<svg aria-hidden="true" viewBox="0 0 24 24" fill="none" stroke-linecap="round" stroke-linejoin="round"><rect x="3" y="4" width="18" height="18" rx="2" ry="2"/><path d="M16 2v4"/><path d="M8 2v4"/><path d="M3 10h18"/></svg>' +
    '<span>Working Hours…</span>' +
  '</div>';

export function setUp(board) {
  stored = readStored(HOURS_KEY, toHoursMap, Object.create(null));
  // In the row menu before the divider, shown only for a pinned zone.
  board.elements.menu.querySelector('.cm-divider').insertAdjacentHTML('beforebegin', MENU_ITEM);
  const menuItem = document.getElementById('cm-hours');

  const overlay = document.createElement('div');
  overlay.id = 'hours-overlay';
  overlay.className = 'rename-overlay';
  overlay.innerHTML = DIALOG_MARKUP;
  document.body.appendChild(overlay);
  const title = overlay.querySelector('#hours-title');
  const startInput = overlay.querySelector('#hours-start');
  const endInput = overlay.querySelector('#hours-end');
  const note = overlay.querySelector('#hours-note');
  const dayBox = overlay.querySelector('.hours-days');
  const cancelBtn = overlay.querySelector('#hours-cancel');
  const saveBtn = overlay.querySelector('#hours-save');
  const dayInputs = new Map();
  for (const day of DIALOG_DAYS) {
    const label = document.createElement('label');
    label.className = 'hours-day';
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.value = String(day);
    box.setAttribute('aria-label', WEEKDAY_NAMES[day]);
    const face = document.createElement('span');
    face.setAttribute('aria-hidden', 'true');
    face.textContent = WEEKDAY_NAMES[day].slice(0, 3);
    label.append(box, face);
    dayBox.appendChild(label);
    dayInputs.set(day, box);
  }

  let zone = null;
  let hideTimer = 0;
  let pinned = new Set();

  board.addRowNote('status', (tz, at, wall) => (pinned.has(tz) ? statusOfWall(hoursOf(tz), wall) : ''));
  board.on('list-built', () => {
    pinned = new Set(board.pinnedZones());
  });
  board.on('menu-opening', (tz) => {
    menuItem.hidden = !board.pinnedZones().includes(tz);
  });

  function say(text) {
    note.textContent = text;
  }

  function open(tz) {
    zone = tz;
    const hours = hoursOf(tz);
    const options = board.timeOptions();
    title.textContent = 'Working Hours · ' + board.displayName(tz);
    startInput.value = clockText(hours.start, options);
    endInput.value = clockText(hours.end, options);
    for (const [day, box] of dayInputs) box.checked = hours.days.includes(day);
    for (const input of [startInput, endInput]) input.removeAttribute('aria-invalid');
    say(hours.end > DAY_MINUTES ? 'Ends the next day.' : '');
    clearTimeout(hideTimer);
    overlay.style.display = 'flex';
    requestAnimationFrame(() => {
      overlay.classList.add('active');
      startInput.focus();
      startInput.select();
    });
  }

  function close() {
    if (zone === null) return;
    const tz = zone;
    zone = null;
    overlay.classList.remove('active');
    clearTimeout(hideTimer);
    hideTimer = setTimeout(() => { overlay.style.display = 'none'; }, FADE_MS);
    board.rowOf(tz)?.focus({ preventScroll: true });
  }

  // The hours the fields give, or null with the fault said and its field marked.
  function readFields() {
    const start = parseTimeOfDay(startInput.value);
    const end = parseTimeOfDay(endInput.value);
    for (const [input, minutes] of [[startInput, start], [endInput, end]]) {
      if (minutes === null) {
        input.setAttribute('aria-invalid', 'true');
        say('Type a time such as 09:00 or 5:30 pm.');
        input.focus();
        return null;
      }
      if (minutes % STEP_MINUTES !== 0) {
        input.setAttribute('aria-invalid', 'true');
        say('Working hours go in quarter hours, such as 09:15.');
        input.focus();
        return null;
      }
    }
    if (start === end) {
      endInput.setAttribute('aria-invalid', 'true');
      say('The end must differ from the start.');
      endInput.focus();
      return null;
    }
    const days = [...dayInputs].filter(([, box]) => box.checked).map(([day]) => day);
    return toHours({ start, end: end > start ? end : end + DAY_MINUTES, days });
  }

  function save() {
    if (zone === null) return;
    const hours = readFields();
    if (!hours) return;
    stored[zone] = hours;
    changes += 1;
    writeStored(HOURS_KEY, stored);
    board.updateAll();
    close();
  }

  // Up and Down step a field by a quarter hour, as a time picker does.
  function step(input, direction) {
    const minutes = parseTimeOfDay(input.value);
    if (minutes === null) return;
    const next = (Math.round(minutes / STEP_MINUTES) * STEP_MINUTES + direction * STEP_MINUTES + DAY_MINUTES) % DAY_MINUTES;
    input.value = clockText(next, board.timeOptions());
    input.removeAttribute('aria-invalid');
  }

  function stops() {
    return [startInput, endInput, ...dayInputs.values(), cancelBtn, saveBtn];
  }

  overlay.addEventListener('keydown', (e) => {
    if (e.isComposing) return;
    const field = e.target === startInput || e.target === endInput ? e.target : null;
    if (e.key === 'Escape') {
      e.preventDefault();
      close();
    } else if (e.key === 'Enter' && (field || e.target === saveBtn)) {
      e.preventDefault();
      save();
    } else if (field && (e.key === 'ArrowUp' || e.key === 'ArrowDown')) {
      e.preventDefault();
      step(field, e.key === 'ArrowUp' ? 1 : -1);
    } else if (e.key === 'Tab') {
      const all = stops();
      const at = all.indexOf(document.activeElement);
      e.preventDefault();
      all[(at + (e.shiftKey ? -1 : 1) + all.length) % all.length].focus();
    }
  });
  for (const input of [startInput, endInput]) {
    input.addEventListener('input', () => {
      input.removeAttribute('aria-invalid');
      say('');
    });
  }
  saveBtn.addEventListener('click', save);
  cancelBtn.addEventListener('click', close);
  overlay.addEventListener('mousedown', (e) => {
    if (e.target === overlay) close();
  });
  menuItem.addEventListener('click', () => {
    const tz = board.menuZone();
    board.closeCM();
    if (tz !== null) open(tz);
  });
}
