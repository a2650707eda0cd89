// Keeps the base time with the machine's clock across sleep and clocks set by hand. Those move the
// wall clock but not the monotonic one that timers run on, so the board's next minute tick would
// come late and add one minute: a check every second sees such a jump and moves the base time by it
// at once.
const CLOCK_JUMP_MS = 2000;
const CHECK_MS = 1000;

export function setUp(board) {
  let reading = { wall: Date.now(), monotonic: performance.now() };
  setInterval(() => {
    const now = { wall: Date.now(), monotonic: performance.now() };
    const jump = (now.wall - reading.wall) - (now.monotonic - reading.monotonic);
    reading = now;
    if (!(Math.abs(jump) >= CLOCK_JUMP_MS)) return;
    board.setBaseTime(board.baseTime() + Math.round(jump));
    board.updateAll();
    board.restartMinuteTick();
  }, CHECK_MS);
}
