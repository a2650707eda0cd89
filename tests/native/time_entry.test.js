// Typing a time into the big time of the real window, with the real mouse and keyboard.
const test = require('node:test');
const assert = require('node:assert/strict');
const { waitFor } = require('./support/x_session');
const { findWindows, geometry, x } = require('./support/x_window');
const { useDesktop, readUntil, withSession } = require('./support/fixtures');

const desktop = useDesktop(test, { TZ: 'Asia/Tokyo' });
const xdotool = (...args) => x(desktop.xs.env, 'xdotool', args.map(String));

test('a click on the big time, typed text and Enter set the time every clock shows', async () => {
  await withSession(desktop, async (page) => {
    const id = await waitFor(() => findWindows(desktop.xs.env, 'horalo')[0], 10000, 'the window');
    // The field comes with the page's modules, served from the asset table like the page itself.
    const ready = await readUntil(() => page.execute('return document.getElementById("time-entry") !== null'),
      Boolean, 10000);
    assert.ok(ready, 'the time entry module did not load');
    const before = await page.execute(`return {
      date: document.getElementById('main-date').textContent,
      centre: (() => { const r = document.getElementById('main-time').getBoundingClientRect();
        return [r.x + r.width / 2, r.y + r.height / 2]; })(),
    }`);
    const box = geometry(desktop.xs.env, id);
    xdotool('mousemove', Math.round(box.x + before.centre[0]), Math.round(box.y + before.centre[1]));
    xdotool('click', 1);
    const focused = await readUntil(() => page.execute('return document.activeElement.id'),
      (value) => value === 'time-entry', 5000);
    assert.equal(focused, 'time-entry', 'the click did not open the field');

    xdotool('type', '--delay', 40, '9:30 pm');
    xdotool('key', 'Return');
    const shown = await readUntil(() => page.execute(`return {
      time: document.getElementById('main-time').textContent,
      date: document.getElementById('main-date').textContent,
      field: document.getElementById('time-entry').hidden,
      tokyo: new Intl.DateTimeFormat('en-GB', { timeZone: 'Asia/Tokyo', hour: '2-digit', minute: '2-digit',
        second: '2-digit', hourCycle: 'h23' }).format(boardForTests.baseTime()),
    }`), (value) => value.time === '21:30', 5000);
    assert.deepEqual(shown, { time: '21:30', date: before.date, field: true, tokyo: '21:30:00' });
  });
});
