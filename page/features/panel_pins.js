// Hands the pinned zones to the host for the panel clock, which shows them in the desktop's panel
// while the window is closed: each pin's zone, the name the board gives it, and its week of status
// words as working_hours.js words them. The board stays their owner; the host keeps a copy.
import { hoursChanges, hoursOf, statusOfWall } from './working_hours.js';

const OPERATION = 'skiff:desktop.panel_pins';
const WEEK_MINUTES = 7 * 1440;
// 1 January 2023 was a Sunday, the first day of the week as the board counts weekdays.
const FIRST_SUNDAY = { year: 2023, month: 1, day: 1 };

// The status word at every minute of a zone's week (Sunday 00:00 is 0), as runs of one word:
// [[0, 'asleep'], [420, 'day off'], ...]. The words depend on the zone's wall clock alone.
function weekOf(hours) {
  const runs = [];
  for (let minute = 0; minute < WEEK_MINUTES; minute++) {
    const wall = { ...FIRST_SUNDAY, day: FIRST_SUNDAY.day + Math.floor(minute / 1440),
      hour: Math.floor((minute % 1440) / 60), minute: minute % 60 };
    const word = statusOfWall(hours, wall);
    if (runs.length === 0 || runs[runs.length - 1][1] !== word) runs.push([minute, word]);
  }
  return runs;
}

export function setUp(board) {
  const invoke = board.bridge?.invoke;
  if (typeof invoke !== 'function') return;
  // Weeks by the hours they were worked out from: stored hours are frozen and replaced on change.
  const weeks = new WeakMap();
  let handed = null;
  let frame = 0;

  function document() {
    return board.pinnedZones().map((tz) => {
      const hours = hoursOf(tz);
      if (!weeks.has(hours)) weeks.set(hours, weekOf(hours));
      return { zone: tz, name: board.displayName(tz), week: weeks.get(hours) };
    });
  }

  // A burst of changes (many pins at once, a scrub) is handed over once, on the next frame.
  function handOver() {
    frame = 0;
    const key = JSON.stringify([board.pinnedZones().map((tz) => [tz, board.displayName(tz)]), hoursChanges()]);
    if (key === handed) return;
    handed = key;
    // A host that cannot keep them (or refuses them) hears again at the next change, not every frame.
    new Promise((resolve) => resolve(invoke.call(board.bridge, OPERATION, { pins: document() }))).catch(() => {});
  }
  const soon = () => {
    frame ||= requestAnimationFrame(handOver);
  };
  board.on('list-built', soon);
  board.on('drawn', soon);
  board.on('rename-closed', soon);
}
