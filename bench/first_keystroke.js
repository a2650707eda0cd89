#!/usr/bin/env node
// The first search keystroke after a cold start in WebKitGTK, as a new user makes it: each round
// starts the automation build afresh (new profile), waits only until the list shows rows, clicks
// the search field and types "mumbai" at once. The figure is the time from the moment the first key
// is sent until the first frame painted with the place index's answer in the list (index loading and
// parsing included), both read on the machine's wall clock. The time from the key's DOM event is
// printed beside it: the engine stamps that event only when its busy main thread gets to it, so it
// leaves out a wait for the index. Prints one line of JSON. Needs an X display in DISPLAY.
//   node bench/first_keystroke.js BUILD_DIR [rounds, default 5]
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { startDriver, newSession } = require('../tests/native/support/webdriver.js');

// Marks the first key's event time, then on every frame after it checks whether the place index
// answers; the frame after the one that first shows its answer has painted it.
const watch = `
  const input = document.getElementById('search-input');
  window.firstKeyFigure = null;
  let keyAt = null;
  input.addEventListener('keydown', (event) => { keyAt ??= event.timeStamp; }, { capture: true });
  const frame = () => {
    if (keyAt !== null && boardForTests.loaded().places && input.value !== '') {
      requestAnimationFrame(() => {
        window.firstKeyFigure = { fromEvent: performance.now() - keyAt, paintedAt: performance.timeOrigin + performance.now() };
      });
      return;
    }
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
`;

async function waitFor(session, condition, failure) {
  for (let i = 0; !(await session.execute(`return ${condition}`)); i++) {
    if (i > 2400) throw new Error(failure);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

async function round(build) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'horalo-first-key-'));
  const env = { ...process.env, HOME: home, XDG_DATA_HOME: path.join(home, 'data'),
    XDG_CACHE_HOME: path.join(home, 'cache'), XDG_CONFIG_HOME: path.join(home, 'config') };
  const driver = await startDriver(env);
  let session;
  try {
    session = await newSession(driver.base, path.join(build, 'host', 'horalo-automation'));
    await session.navigate('app://localhost/');
    await waitFor(session, 'typeof boardForTests === "object" && boardForTests.visibleZones().length > 0', 'the list never showed rows');
    await session.execute(watch);
    const field = await session.find('#search-input');
    await session.click(field);
    const sentAt = Date.now();
    await session.sendKeys(field, 'mumbai');
    await waitFor(session, 'window.firstKeyFigure !== null', 'the place index never answered');
    const { fromEvent, paintedAt } = await session.execute('return window.firstKeyFigure');
    return { fromSent: paintedAt - sentAt, fromEvent };
  } finally {
    if (session) await session.close().catch(() => {});
    driver.stop();
    fs.rmSync(home, { recursive: true, force: true });
  }
}

async function main() {
  const build = path.resolve(process.argv[2] || 'build-bench');
  const rounds = Number(process.argv[3] || 5);
  const figures = [];
  for (let i = 0; i < rounds; i++) figures.push(await round(build));
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const ms = figures.map((f) => Math.round(f.fromSent));
  const fromEvent = figures.map((f) => Math.round(f.fromEvent));
  console.log(JSON.stringify({ rounds, median_ms: median(ms), ms, from_event_median_ms: median(fromEvent), from_event_ms: fromEvent }));
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
