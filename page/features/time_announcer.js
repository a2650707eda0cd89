// Says a change of the base time made by keys or typing once, politely, when the keys have come to
// rest: holding an arrow key or a run of Reset presses gives one announcement, not one per step.
// Scrubs by pointer and the minute tick change the time without a key and stay silent.

import { addStyles } from './feature_styles.js';

addStyles(`
.visually-hidden {
  position: absolute;
  width: 1px;
  height: 1px;
  margin: -1px;
  padding: 0;
  border: 0;
  overflow: hidden;
  clip: rect(0 0 0 0);
  white-space: nowrap;
}
`);

const SETTLE_MS = 500;

export function setUp(board) {
  // The live region is in the document from the start, so screen readers watch it before it speaks.
  const announcer = document.createElement('div');
  announcer.id = 'time-announcer';
  announcer.className = 'visually-hidden';
  announcer.setAttribute('role', 'status');
  document.body.append(announcer);
  const { mainTime, mainDate } = board.elements;
  let settleTimer = null;

  function announce() {
    settleTimer = null;
    announcer.textContent = mainTime.textContent + ', ' + mainDate.textContent;
  }

  window.addEventListener('keydown', () => {
    const before = board.baseTime();
    // Looked at once every listener of this key has run.
    setTimeout(() => {
      if (board.baseTime() === before) return;
      clearTimeout(settleTimer);
      settleTimer = setTimeout(announce, SETTLE_MS);
    });
  }, true);
}
