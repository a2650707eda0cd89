// Keeps the base time with the machine's clock across sleep and clocks set by hand. Those move the
// wall clock but not the monotonic one that timers run on, so the board's next minute tick would
// come late and add one minute. A jump is seen by comparing the two clocks: when the host reports
// each jump (the native window), on its report; elsewhere, by a check every second.
const CLOCK_JUMP_MS = 2000;
const CHECK_MS = 1000;

export function setUp(board) {
  let reading = { wall: Date.now(), monotonic: performance.now() };
  const check = () => {
    const now = { wall: Date.now(), monotonic: performance.now() };
    const jump = (now.wall - reading.wall) - (now.monotonic - reading.monotonic);
    reading = now;
    if (!(Math.abs(jump) >= CLOCK_JUMP_MS)) return;
    board.setBaseTime(board.baseTime() + Math.round(jump));
    board.updateAll();
    board.restartMinuteTick();
  };
  const timer = setInterval(check, CHECK_MS);
  const desktop = board.bridge?.desktop;
  if (typeof desktop?.clockSets !== 'function' || typeof desktop.onClockSet !== 'function') return;
  // The checks go on until the host says it reports jumps: none is missed meanwhile.
  new Promise((resolve) => resolve(desktop.clockSets()))
    .then((count) => {
      if (typeof count !== 'number') return;
      desktop.onClockSet(check);
      clearInterval(timer);
      check();
    })
    .catch(() => {});
}
