// Says a change of the base time made by keys or typing once, politely, when the keys have come to
// rest: holding an arrow key or a run of Reset presses gives one announcement, not one per step.
// Scrubs by pointer and the minute tick change the time without a key and stay silent.

const SETTLE_MS = 500;

const announcer = document.getElementById('time-announcer');
const timeEl = document.getElementById('main-time');
const dateEl = document.getElementById('main-date');

let settleTimer = null;

function announce() {
  settleTimer = null;
  announcer.textContent = timeEl.textContent + ', ' + dateEl.textContent;
}

window.addEventListener('keydown', () => {
  const before = state.baseDate.getTime();
  // Looked at once every listener of this key has run.
  setTimeout(() => {
    if (state.baseDate.getTime() === before) return;
    clearTimeout(settleTimer);
    settleTimer = setTimeout(announce, SETTLE_MS);
  });
}, true);
