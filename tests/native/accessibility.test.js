// The real window as a screen reader meets it: the accessibility tree that WebKitGTK publishes over
// AT-SPI on the session's accessibility bus.
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const { startXSession, waitFor } = require('./support/x_session');
const { startApp } = require('./support/app_process');
const { startAccessibilityBus, readAccessibilityTree } = require('./support/accessibility_bus');
const { shipped } = require('./support/fixtures');

// Abidjan keeps UTC all year and Tokyo has no summer time, so the row's offset never changes.
const ZONE = 'Africa/Abidjan';
const ROW_NAME = /^Abidjan, Africa, (\d\d:\d\d), (\w+,? \d{1,2} \w+), minus 9 hours$/;
// The head of the page in document order: title bar, header, search and the first rows.
const NODES_READ = 300;

// Abidjan's clock and date as date(1) shows them at each minute from `fromMs` to `toMs`.
function clocksBetween(fromMs, toMs) {
  const shown = new Set();
  for (let at = fromMs; at < toMs + 60000; at += 60000) {
    const seconds = Math.floor(Math.min(at, toMs) / 1000);
    shown.add(execFileSync('date', ['-d', `@${seconds}`, '+%H:%M|%A %-d %b'],
      { env: { PATH: process.env.PATH, TZ: ZONE, LC_ALL: 'C' } }).toString().trim());
  }
  return shown;
}

test('a screen reader finds the search entry, the list and a row by its spoken name', async () => {
  const xs = await startXSession();
  let a11y;
  let app;
  try {
    a11y = await startAccessibilityBus({ ...xs.env, TZ: 'Asia/Tokyo' });
    app = startApp(shipped, a11y.env);
    await app.window(60000);
    // Rows are named with their times once the page's modules have loaded and the list is drawn.
    let reading = { tree: [] };
    await waitFor(() => {
      const from = Date.now();
      const tree = readAccessibilityTree(a11y.env, 'horalo', NODES_READ);
      reading = { tree, from, to: Date.now() };
      return tree.some((node) => ROW_NAME.test(node.name));
    }, 120000, 'the first row in the accessibility tree').catch(() => {});
    const { tree } = reading;
    const summary = tree.length === 0 ? '(nothing: horalo is not on the accessibility bus)'
      : tree.filter((node) => node.name).slice(0, 30).map((node) => `${node.role}: ${node.name}`).join('\n');

    const search = tree.find((node) => node.name === 'Search for a city');
    assert.ok(search, `no search entry among:\n${summary}`);
    assert.equal(search.role, 'entry');
    const list = tree.find((node) => node.name === 'Time zones');
    assert.equal(list?.role, 'list', `no list of zones among:\n${summary}`);
    const row = tree.find((node) => ROW_NAME.test(node.name));
    assert.ok(row, `no Abidjan row named with its time among:\n${summary}`);
    assert.equal(row.role, 'list item');
    assert.ok(row.depth > list.depth, 'the row is inside the list');
    // The page's minute tick may follow the system clock a moment late.
    const [, time, date] = ROW_NAME.exec(row.name);
    const expected = clocksBetween(reading.from - 60000, reading.to);
    assert.ok(expected.has(`${time}|${date.replace(',', '')}`), `${row.name}: date(1) shows ${[...expected]}`);
    const pin = tree.find((node) => node.name === 'Pin Abidjan');
    assert.equal(pin?.role, 'toggle button', 'the row\'s pin control is a toggle button');
  } finally {
    try {
      await app?.stop();
    } finally {
      await a11y?.stop();
      await xs.stop();
    }
  }
});
