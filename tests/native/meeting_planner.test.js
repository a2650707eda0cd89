// Choosing an hour in the meeting planner of the real window, with the real mouse.
const test = require('node:test');
const assert = require('node:assert/strict');
const { waitFor } = require('./support/x_session');
const { findWindows, geometry, x } = require('./support/x_window');
const { useDesktop, readUntil, withSession } = require('./support/fixtures');

const desktop = useDesktop(test, { TZ: 'Asia/Tokyo' });
const xdotool = (...args) => x(desktop.xs.env, 'xdotool', args.map(String));

// The centre of the element `selector` finds, in the page's coordinates, once it is laid out.
function centreOf(page, selector) {
  return readUntil(() => page.execute(`const el = document.querySelector(${JSON.stringify(selector)});
    if (!el || el.getClientRects().length === 0) return null;
    const r = el.getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height / 2];`), Boolean, 10000);
}

test('a click on a planner column sets the hour the header shows', async () => {
  await withSession(desktop, async (page) => {
    const id = await waitFor(() => findWindows(desktop.xs.env, 'horalo')[0], 10000, 'the window');
    const box = geometry(desktop.xs.env, id);
    const click = ([left, top]) => {
      xdotool('mousemove', Math.round(box.x + left), Math.round(box.y + top));
      xdotool('click', 1);
    };
    click(await centreOf(page, '#open-planner'));
    // The planner's module is served from the asset table when first opened.
    // The reference line's 09:00 column: its zone's name comes first in the line.
    const cell = await centreOf(page, '#planner-grid [role="row"]:first-child > :nth-child(11)');
    assert.ok(cell, 'the planner did not open');
    click(cell);
    const shown = await readUntil(() => page.execute(`return {
      time: document.getElementById('main-time').textContent,
      tokyo: new Intl.DateTimeFormat('en-GB', { timeZone: 'Asia/Tokyo', hour: '2-digit', minute: '2-digit',
        second: '2-digit', hourCycle: 'h23' }).format(boardForTests.baseTime()),
      marked: document.querySelector('#planner-grid .is-base')?.getAttribute('aria-label').split(', ')[1],
    }`), (value) => value.time === '09:00', 5000);
    assert.equal(shown.time, '09:00', 'the header did not follow the click');
    assert.equal(shown.tokyo, '09:00:00');
    assert.match(shown.marked ?? '', /^09:00 /, 'the chosen column is not marked');
  });
});
