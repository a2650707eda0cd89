#!/usr/bin/env node
// Runs page_probe.js in WebKitGTK: a WebDriver session (WebKitWebDriver) drives the automation build
// of our executable, which opens the page at app://localhost/ in its own 1200 x 700 window.
// Prints the probe's figures as JSON. Needs an X display in DISPLAY (bench/run provides one).
//   node bench/webkit_page_bench.js BUILD_DIR [--at ISO-INSTANT]
const fs = require('node:fs');
const path = require('node:path');
const { startDriver, newSession } = require('../tests/native/support/webdriver.js');

const parts = ['render', 'scrub', 'hints', 'search', 'places', 'hintSearch'];
const PLANNER_PINS = ['America/New_York', 'Asia/Tokyo', 'Europe/Berlin', 'Australia/Sydney', 'America/Los_Angeles',
  'Asia/Dubai', 'America/Sao_Paulo', 'Africa/Lagos', 'Pacific/Auckland', 'Asia/Singapore'];

async function waitFor(session, condition, failure) {
  for (let i = 0; !(await session.execute(`return ${condition}`)); i++) {
    if (i > 1200) throw new Error(failure);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Where the page's own start-up goes, in ms from the start of its navigation, read once its list
// has rows: the document, its modules (run before DOMContentLoaded ends), the list (built by the
// load event's handler) and the engine's first paints. The engine keeps no resource timings for
// our scheme, so modules and fonts have no figures of their own.
const startupTimings = `
  const nav = performance.getEntriesByType('navigation')[0];
  const paint = Object.fromEntries(performance.getEntriesByType('paint').map((p) => [p.name, p.startTime]));
  return {
    responseEnd: nav.responseEnd, domInteractive: nav.domInteractive,
    domContentLoaded: nav.domContentLoadedEventEnd, loadEnd: nav.loadEventEnd,
    loadStart: nav.loadEventStart,
    firstPaint: paint['first-paint'] ?? null, firstContentfulPaint: paint['first-contentful-paint'] ?? null,
    rowsAtRead: document.querySelectorAll('.tz-row').length, readAt: performance.now(),
  };
`;

async function main() {
  const args = process.argv.slice(2);
  const atFlag = args.indexOf('--at');
  const options = atFlag >= 0 ? { at: Date.parse(args.splice(atFlag, 2)[1]) } : {};
  const build = path.resolve(args[0] || 'build-bench');
  const probe = fs.readFileSync(path.join(__dirname, 'probes', 'page_probe.js'), 'utf8').trim();
  const driver = await startDriver(process.env);
  let session;
  try {
    session = await newSession(driver.base, path.join(build, 'host', 'horalo-automation'));
    await session.navigate('app://localhost/');
    await waitFor(session, 'typeof boardForTests === "object" && boardForTests.visibleZones().length > 0 && boardForTests.loaded().clockChanges', 'the list never showed rows');
    const startup = await session.execute(startupTimings);
    // The place index loads when the search field is first focused, as when a person clicks into it.
    await session.execute("document.getElementById('search-input').dispatchEvent(new Event('focus'))");
    await waitFor(session, 'boardForTests.loaded().places', 'the place index never loaded');
    // One part a call: the whole probe can outlast WebDriver's script time limit on a busy machine.
    const figures = {};
    for (const part of parts) {
      Object.assign(figures, await session.execute(`return (${probe})(arguments[0])`, { ...options, parts: [part] }));
    }
    // The planner with ten zones pinned (the line of the reference zone makes eleven at most), in a
    // page loaded again with them; its module loads at the first open, as a person's click does.
    await session.execute(`localStorage.setItem('velto-pinned', JSON.stringify(arguments[0])); return true;`, PLANNER_PINS);
    await session.navigate('app://localhost/');
    await waitFor(session, 'typeof boardForTests === "object" && boardForTests.visibleZones().length > 0', 'the list never showed rows again');
    await session.execute("document.getElementById('open-planner').click(); return true;");
    await waitFor(session, 'boardForTests.loaded().planner && !document.getElementById("meeting-planner").hidden', 'the planner never opened');
    await session.execute("document.getElementById('open-planner').click(); return true;");
    Object.assign(figures, await session.execute(`return (${probe})(arguments[0])`, { ...options, parts: ['planner'] }));
    await session.execute("localStorage.removeItem('velto-pinned'); return true;");
    console.log(JSON.stringify({ ...figures, startup }, null, 2));
  } finally {
    if (session) await session.close().catch(() => {});
    driver.stop();
  }
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
