// Follows the desktop's 12- or 24-hour clock where the native shell reports it. The board keeps
// its own 24-hour options for everything else, so a browser or the touch host sees no change.

// en-GB alone would count the hours after midnight from 0 ("0:05 am"); desktop clocks read 12.
export const HOURS_12 = Object.freeze({ hour: 'numeric', minute: '2-digit', hourCycle: 'h12' });

// Hands the board the time options for the desktop's clock: once the shell has answered, and again
// at every change. A change that arrives before the first answer is newer than that answer.
export function setUp(board) {
  const desktop = board.bridge?.desktop;
  if (typeof desktop?.clockFormat !== 'function') return;
  const hours24 = board.timeOptions();
  const apply = (format) => board.useTimeOptions(format === '12h' ? HOURS_12 : hours24);
  let changed = false;
  try {
    desktop.onClockFormatChanged?.((format) => {
      changed = true;
      apply(format);
    });
    Promise.resolve(desktop.clockFormat()).then((format) => {
      if (!changed) apply(format);
    }, () => {});
  } catch {
    // A shell without the operation leaves the board in 24 hours.
  }
}
