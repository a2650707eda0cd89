// The meeting planner: the reference zone's day of the base instant as hour columns, one line per
// zone (the reference zone, then the pinned zones), each cell shaded by that zone's working hours,
// the time that suits everyone marked and said in words. Choosing a column sets the base instant;
// Shift widens the choice to a span of columns, which can be copied or handed to the calendar.
import { addToCalendar } from './calendar_handoff.js';
import { addStyles } from './feature_styles.js';
import { workingCounts, workingSpans } from './meeting_overlap.js';
import { spanChatLine, spanLines } from './meeting_texts.js';
import { hoursChanges, hoursOf, statusOfWall } from './working_hours.js';
import { HOUR_MS, WEEKDAY_NAMES, dayAround, shiftDays, wallOf, wallTimeText, weekdayOf } from '../core/zone_time.js';

addStyles(`
.planner {
  --planner-working: #cdebd9; --planner-off: #f1f1f1; --planner-asleep: #dcdfe8; --planner-dayoff: #f3e9d6;
  --planner-overlap: #1a7f45;
  position: fixed; left: 0; right: 0; bottom: 0; z-index: 90; display: flex; flex-direction: column;
  background: var(--bg); color: var(--accent); padding: 10px 16px 12px;
}
@media (prefers-color-scheme: dark) {
  .planner {
    --planner-working: #1d4a31; --planner-off: #232323; --planner-asleep: #171a24; --planner-dayoff: #3b3120;
    --planner-overlap: #5fd18f;
  }
}
.planner[hidden] { display: none; }
.planner-bar { display: flex; align-items: center; gap: 12px; margin-bottom: 8px; flex-shrink: 0; }
.planner-caption { flex: 1; font-size: 0.85rem; font-weight: 200; }
.planner-copy { flex: none; padding: 8px 14px; }
.planner-span { flex: none; font-size: 0.85rem; font-weight: 400; font-variant-numeric: tabular-nums; }
.planner-note { flex-shrink: 0; font-size: 0.75rem; font-weight: 200; margin: -2px 0 8px; }
.planner-note:empty { display: none; }
.planner-scroll { overflow: auto; flex: 1; min-height: 0; overscroll-behavior: contain; }
.planner-grid { min-width: calc(96px + var(--planner-columns) * 38px); }
.planner-line {
  display: grid; grid-template-columns: 96px repeat(var(--planner-columns), minmax(0, 1fr));
  min-height: 34px; border-bottom: 1px solid var(--bg);
}
.planner-name {
  position: sticky; left: 0; z-index: 1; background: var(--bg); padding: 0 8px 0 0; align-self: stretch;
  display: flex; align-items: center; font-size: 0.75rem; font-weight: 200;
  overflow: hidden; text-overflow: ellipsis; white-space: nowrap;
}
.planner-cell {
  display: flex; flex-direction: column; align-items: center; justify-content: center; text-align: center;
  font-size: 0.65rem; font-weight: 200; font-variant-numeric: tabular-nums; line-height: 1.15;
  border-left: 1px solid var(--bg); cursor: pointer; overflow: hidden; padding: 2px 0;
}
.planner-cell .planner-date { font-size: 0.55rem; font-weight: 400; }
.planner-cell.s-working { background: var(--planner-working); }
.planner-cell.s-off { background: var(--planner-off); }
.planner-cell.s-asleep { background: var(--planner-asleep); }
.planner-cell.s-dayoff { background: var(--planner-dayoff); }
.planner-cell.is-overlap { font-weight: 400; box-shadow: inset 0 -3px 0 var(--planner-overlap); }
.planner-cell.is-base { box-shadow: inset 2px 0 0 var(--accent), inset -2px 0 0 var(--accent); }
.planner-cell.is-base.is-overlap {
  box-shadow: inset 2px 0 0 var(--accent), inset -2px 0 0 var(--accent), inset 0 -3px 0 var(--planner-overlap);
}
.planner-cell.in-span:not(.is-base) { box-shadow: inset 0 2px 0 var(--accent), inset 0 -2px 0 var(--accent); }
.planner-cell.in-span.is-overlap:not(.is-base) {
  box-shadow: inset 0 2px 0 var(--accent), inset 0 -2px 0 var(--accent), inset 0 -5px 0 var(--planner-overlap);
}
.planner-cell:focus-visible { outline: 2px solid var(--accent); outline-offset: -5px; }
`);

const STATUS_CLASS = { working: 's-working', 'off work': 's-off', asleep: 's-asleep', 'day off': 's-dayoff' };

function sameDay(a, b) {
  return a.year === b.year && a.month === b.month && a.day === b.day;
}

function shortWeekday(wall) {
  return WEEKDAY_NAMES[weekdayOf(wall)].slice(0, 3);
}

// Gives the board { toggle() }; `plannerButton` is the control that opens and closes it.
export function setUp(board, plannerButton) {
  const { header } = board.elements;
  const panel = document.createElement('section');
  panel.id = 'meeting-planner';
  panel.className = 'planner';
  panel.hidden = true;
  panel.setAttribute('aria-label', 'Meeting planner');
  const bar = document.createElement('div');
  bar.className = 'planner-bar';
  const caption = document.createElement('div');
  caption.id = 'planner-caption';
  caption.className = 'planner-caption';
  const copyBtn = document.createElement('div');
  copyBtn.id = 'planner-copy';
  copyBtn.className = 'rename-btn btn-cancel planner-copy';
  copyBtn.setAttribute('role', 'button');
  copyBtn.tabIndex = 0;
  copyBtn.textContent = 'Copy Meeting Time';
  const chatBtn = copyBtn.cloneNode();
  chatBtn.id = 'planner-copy-chat';
  chatBtn.textContent = 'Copy for Chat';
  const calendarBtn = copyBtn.cloneNode();
  calendarBtn.id = 'planner-calendar';
  calendarBtn.textContent = 'Add to Calendar';
  // The chosen span in the reference zone's time, said when it changes.
  const spanText = document.createElement('div');
  spanText.id = 'planner-span';
  spanText.className = 'planner-span';
  spanText.setAttribute('aria-live', 'polite');
  bar.append(caption, spanText, chatBtn, calendarBtn, copyBtn);
  // What became of the last hand-off to the calendar, when it needs saying.
  const note = document.createElement('div');
  note.id = 'planner-note';
  note.className = 'planner-note';
  note.setAttribute('role', 'status');
  const scroller = document.createElement('div');
  scroller.className = 'planner-scroll';
  const grid = document.createElement('div');
  grid.id = 'planner-grid';
  grid.className = 'planner-grid';
  grid.setAttribute('role', 'grid');
  grid.setAttribute('aria-label', 'Meeting planner');
  grid.setAttribute('aria-describedby', 'planner-caption planner-span');
  grid.setAttribute('aria-multiselectable', 'true');
  scroller.appendChild(grid);
  panel.append(bar, note, scroller);
  document.body.appendChild(panel);
  plannerButton.setAttribute('aria-controls', panel.id);

  let open = false;
  let opener = null;
  // What the grid shows: the reference zone's day, its column starts, the zones by line and each
  // line's cells; `stale` asks for a rebuild before the next look.
  let shown = { zone: null, day: null, starts: [], zones: [], cells: [], options: null, hours: -1 };
  let baseColumn = -1;
  // The chosen span runs from the base column to `spanReach` columns after it (before it when
  // negative); `marked` is what the cells show of it.
  let spanReach = 0;
  let marked = null;
  let focusAt = { line: 0, column: 0 };
  let stale = true;

  function place() {
    panel.style.top = Math.round(header.getBoundingClientRect().bottom) + 'px';
  }

  function columnOf(at) {
    const { day, starts } = shown;
    if (!day || at < day.start || at >= day.end) return -1;
    return Math.min(starts.length - 1, Math.floor((at - day.start) / HOUR_MS));
  }

  function columnEnd(column) {
    return shown.starts[column + 1] ?? shown.day.end;
  }

  function runsText(runs) {
    return runs.map((run) => board.timeText(shown.zone, run.start) + '-' + board.timeText(shown.zone, run.end)).join(', ');
  }

  function describe(runs) {
    const lines = shown.zones.length;
    const everyone = runs.filter((run) => run.count === lines);
    if (everyone.length > 0) return 'Everyone is working ' + runsText(everyone);
    const best = Math.max(0, ...runs.map((run) => run.count));
    if (best === 0) return 'No hour suits everyone; no one is working this day';
    const bestRuns = runs.filter((run) => run.count === best);
    return `No hour suits everyone; ${runsText(bestRuns)} ${bestRuns.length > 1 ? 'suit' : 'suits'} ${best} of ${lines}`;
  }

  function render() {
    const zone = board.referenceZone();
    const base = board.baseTime();
    const day = dayAround(zone, base);
    if (!day) return;
    const starts = [];
    for (let at = day.start; at < day.end; at += HOUR_MS) starts.push(at);
    const zones = [zone, ...board.pinnedZones().filter((tz) => tz !== zone)];
    const options = board.timeOptions();
    const referenceWalls = starts.map((at) => wallOf(zone, at));
    const runs = workingCounts(zones.map((tz) => workingSpans(tz, hoursOf(tz), day.start, day.end)), day.start, day.end);
    const texts = new Map();
    const clock = (wall) => {
      const key = wall.hour * 60 + wall.minute;
      if (!texts.has(key)) texts.set(key, wallTimeText(wall.hour, wall.minute, options));
      return texts.get(key);
    };
    const fragment = document.createDocumentFragment();
    const cells = [];
    for (const tz of zones) {
      const hours = hoursOf(tz);
      const name = board.displayName(tz);
      const line = document.createElement('div');
      line.className = 'planner-line';
      line.setAttribute('role', 'row');
      const head = document.createElement('div');
      head.className = 'planner-name';
      head.setAttribute('role', 'rowheader');
      head.textContent = name;
      head.title = name;
      line.appendChild(head);
      const lineCells = [];
      starts.forEach((at, column) => {
        const wall = wallOf(tz, at);
        const status = statusOfWall(hours, wall);
        const time = clock(wall);
        const weekday = shortWeekday(wall);
        const cell = document.createElement('div');
        cell.className = 'planner-cell ' + STATUS_CLASS[status];
        cell.setAttribute('role', 'gridcell');
        cell.tabIndex = -1;
        cell.dataset.column = String(column);
        cell.setAttribute('aria-label', `${name}, ${time} ${weekday}, ${status}`);
        cell.setAttribute('aria-selected', 'false');
        const timePart = document.createElement('span');
        timePart.textContent = time;
        cell.appendChild(timePart);
        // Another day than the reference zone's shows its weekday, as the cell's name says it.
        if (!sameDay(wall, referenceWalls[column])) {
          const datePart = document.createElement('span');
          datePart.className = 'planner-date';
          datePart.textContent = weekday;
          cell.append(' ', datePart);
        }
        line.appendChild(cell);
        lineCells.push(cell);
      });
      cells.push(lineCells);
      fragment.appendChild(line);
    }
    shown = { zone, day, starts, zones, cells, options, hours: hoursChanges() };
    // A column is marked where any of its minutes suits everyone; the caption says which.
    const everyone = runs.filter((run) => run.count === zones.length);
    for (const lineCells of cells) {
      lineCells.forEach((cell, column) => {
        const end = starts[column + 1] ?? day.end;
        if (everyone.some((run) => run.start < end && run.end > starts[column])) cell.classList.add('is-overlap');
      });
    }
    const hadFocus = grid.contains(document.activeElement);
    grid.style.setProperty('--planner-columns', String(starts.length));
    grid.replaceChildren(fragment);
    caption.textContent = describe(runs);
    stale = false;
    // The cells are new: nothing on them is marked yet.
    marked = null;
    markBase(columnOf(base));
    focusAt = {
      line: Math.min(focusAt.line, zones.length - 1),
      column: Math.min(focusAt.column, starts.length - 1),
    };
    setStop(focusAt.line, focusAt.column, hadFocus);
  }

  // The chosen span's first and last columns; a span that no longer lies on the day shown narrows
  // to the base column.
  function spanColumns() {
    const last = shown.starts.length - 1;
    if (baseColumn < 0) return null;
    const reach = baseColumn + spanReach;
    if (reach < 0 || reach > last) spanReach = 0;
    return [Math.min(baseColumn, baseColumn + spanReach), Math.max(baseColumn, baseColumn + spanReach)];
  }

  function markBase(column) {
    baseColumn = column;
    const span = spanColumns();
    const next = span ? { base: column, first: span[0], last: span[1] } : null;
    if (marked && next && marked.base === next.base && marked.first === next.first && marked.last === next.last) return;
    for (const lineCells of shown.cells) {
      if (marked) {
        for (let c = marked.first; c <= marked.last; c += 1) {
          lineCells[c]?.classList.remove('is-base', 'in-span');
          lineCells[c]?.setAttribute('aria-selected', 'false');
        }
      }
      if (next) {
        for (let c = next.first; c <= next.last; c += 1) {
          lineCells[c]?.classList.add('in-span');
          lineCells[c]?.setAttribute('aria-selected', 'true');
        }
        lineCells[column]?.classList.add('is-base');
      }
    }
    marked = next;
    spanText.textContent = next ? 'Chosen ' + runsText([chosenSpan()]) : '';
  }

  function setStop(line, column, focus) {
    const previous = shown.cells[focusAt.line]?.[focusAt.column];
    if (previous) previous.tabIndex = -1;
    focusAt = { line, column };
    const cell = shown.cells[line]?.[column];
    if (!cell) return;
    cell.tabIndex = 0;
    if (focus) {
      cell.focus({ preventScroll: true });
      cell.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    }
  }

  // Follows every refresh of the board; within the day shown only the marked column moves.
  function follow(at) {
    if (!open) return;
    if (stale || shown.zone !== board.referenceZone() || shown.options !== board.timeOptions() ||
        shown.hours !== hoursChanges() || columnOf(at) < 0) {
      render();
    } else {
      markBase(columnOf(at));
    }
  }

  function choose(column) {
    const at = shown.starts[column];
    if (at === undefined) return;
    spanReach = 0;
    markBase(baseColumn);
    board.setBaseTime(at);
  }

  // Widens or narrows the chosen span so that it reaches `column`.
  function reachTo(column) {
    if (baseColumn < 0) return;
    spanReach = Math.min(shown.starts.length - 1, Math.max(0, column)) - baseColumn;
    markBase(baseColumn);
  }

  // The chosen span as instants, { start, end }; null when the base instant is not on the day shown.
  function chosenSpan() {
    if (!marked) return null;
    return { start: shown.starts[marked.first], end: columnEnd(marked.last) };
  }

  const speak = { name: (tz) => board.displayName(tz), time: (tz, at) => board.timeText(tz, at) };

  function copyMeetingTime() {
    const span = chosenSpan();
    if (span) board.copyText(spanLines(shown.zones, span.start, span.end, speak));
  }

  function copyChatLine() {
    const span = chosenSpan();
    if (span) board.copyText(spanChatLine(shown.zones, span.start, span.end, speak));
  }

  function handToCalendar() {
    const span = chosenSpan();
    if (!span) return;
    note.textContent = '';
    const event = { ...span, summary: 'Meeting', description: spanLines(shown.zones, span.start, span.end, speak) };
    addToCalendar(board, event, wallOf(shown.zone, span.start)).then((words) => {
      note.textContent = words;
    });
  }

  function show() {
    opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    open = true;
    plannerButton.setAttribute('aria-expanded', 'true');
    place();
    panel.hidden = false;
    render();
    setStop(0, Math.max(0, baseColumn), true);
  }

  function hide() {
    if (!open) return;
    open = false;
    plannerButton.setAttribute('aria-expanded', 'false');
    const hadFocus = panel.contains(document.activeElement);
    panel.hidden = true;
    if (hadFocus || document.activeElement === document.body) {
      (opener?.isConnected ? opener : plannerButton).focus({ preventScroll: true });
    }
    opener = null;
  }

  function toggle() {
    if (open) hide();
    else show();
  }

  grid.addEventListener('click', (e) => {
    const cell = e.target instanceof Element ? e.target.closest('.planner-cell') : null;
    if (!cell) return;
    const column = Number(cell.dataset.column);
    const line = shown.cells.findIndex((lineCells) => lineCells[column] === cell);
    setStop(Math.max(0, line), column, false);
    if (e.shiftKey) reachTo(column);
    else choose(column);
  });
  grid.addEventListener('focusin', (e) => {
    const cell = e.target instanceof Element ? e.target.closest('.planner-cell') : null;
    if (!cell) return;
    const column = Number(cell.dataset.column);
    const line = shown.cells.findIndex((lineCells) => lineCells[column] === cell);
    if (line >= 0) setStop(line, column, false);
  });
  grid.addEventListener('keydown', (e) => {
    if (e.isComposing || e.altKey || e.ctrlKey || e.metaKey) return;
    const { line, column } = focusAt;
    const last = shown.starts.length - 1;
    const moves = {
      ArrowLeft: [line, column - 1], ArrowRight: [line, column + 1], ArrowUp: [line - 1, column],
      ArrowDown: [line + 1, column], Home: [line, 0], End: [line, last],
    };
    if (e.shiftKey && (e.key === 'ArrowLeft' || e.key === 'ArrowRight') && baseColumn >= 0) {
      e.preventDefault();
      reachTo(baseColumn + spanReach + (e.key === 'ArrowRight' ? 1 : -1));
      setStop(line, baseColumn + spanReach, true);
    } else if (e.key in moves) {
      e.preventDefault();
      const [toLine, toColumn] = moves[e.key];
      setStop(Math.min(shown.zones.length - 1, Math.max(0, toLine)), Math.min(last, Math.max(0, toColumn)), true);
    } else if (e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      choose(column);
    } else if (e.key === 'PageUp' || e.key === 'PageDown') {
      e.preventDefault();
      const next = shiftDays(shown.zone, board.baseTime(), e.key === 'PageDown' ? 1 : -1);
      if (next !== null) board.setBaseTime(next);
    }
  });
  for (const [button, action] of [[copyBtn, copyMeetingTime], [chatBtn, copyChatLine], [calendarBtn, handToCalendar]]) {
    button.addEventListener('click', action);
  }
  window.addEventListener('keydown', (e) => {
    if (!open || e.key !== 'Escape' || e.defaultPrevented) return;
    const target = e.target instanceof Element ? e.target : null;
    if (target && target.closest('input, textarea, [role="dialog"], [role="menu"]')) return;
    e.preventDefault();
    hide();
  });
  window.addEventListener('resize', () => {
    if (open) place();
  });
  board.on('drawn', follow);
  board.on('list-built', () => {
    stale = true;
    if (open) render();
  });

  return { toggle };
}
