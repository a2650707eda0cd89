// The page's own title bar drives the frameless window: buttons, moving, maximising, and the
// operations the page is not allowed to use.
const test = require('node:test');
const assert = require('node:assert/strict');
const { waitFor } = require('./support/x_session');
const { startApp } = require('./support/app_process');
const { findWindows, geometry, listDrawn, netWmState, pixelsAround, property, x } = require('./support/x_window');
const { shipped, useDesktop, readUntil, withSession, settle } = require('./support/fixtures');

const desktop = useDesktop(test);

const isMaximized = (id) => /MAXIMIZED_VERT/.test(netWmState(desktop.xs.env, id));
const isMinimized = (id) => /HIDDEN/.test(netWmState(desktop.xs.env, id));
const xdotool = (...args) => x(desktop.xs.env, 'xdotool', args.map(String));
// The window a WebDriver session opened.
const sessionWindow = () => waitFor(() => findWindows(desktop.xs.env, 'horalo')[0], 10000, 'the window');

// The shipped program, waited for until its page is ready to take input.
async function withShippedWindow(body) {
  const app = startApp(shipped, desktop.xs.env);
  try {
    const id = await app.window(60000);
    // The title bar answers once the board's script has run; a drawn list shows that it has.
    await waitFor(() => listDrawn(desktop.xs.env, id), 60000, 'the list to be drawn');
    return await body(id, app);
  } finally {
    await app.stop();
  }
}

async function drag(from, to) {
  xdotool('mousemove', from.x, from.y);
  xdotool('mousedown', 1);
  for (let step = 1; step <= 10; step++) {
    xdotool('mousemove', from.x + ((to.x - from.x) * step) / 10, from.y + ((to.y - from.y) * step) / 10);
    await new Promise((resolve) => setTimeout(resolve, 30));
  }
  xdotool('mouseup', 1);
}

test('pressing and moving on the title bar moves the window; a press on a button never does', async () => {
  await withShippedWindow(async (id) => {
    const start = geometry(desktop.xs.env, id);
    await drag({ x: start.x + 400, y: start.y + 16 }, { x: start.x + 520, y: start.y + 76 });
    const moved = await waitFor(() => {
      const now = geometry(desktop.xs.env, id);
      return now.x !== start.x && now;
    }, 5000, 'the window to move');
    assert.ok(Math.abs(moved.x - start.x - 120) <= 4, `moved by ${moved.x - start.x}`);
    assert.ok(Math.abs(moved.y - start.y - 60) <= 4, `moved by ${moved.y - start.y}`);

    // A press on the minimise button (the middle one of three 46 px buttons at the right end),
    // released far away.
    await drag({ x: moved.x + moved.width - 115, y: moved.y + 16 }, { x: moved.x + 900, y: moved.y + 200 });
    await new Promise((resolve) => setTimeout(resolve, 500));
    const after = geometry(desktop.xs.env, id);
    assert.deepEqual([after.x, after.y], [moved.x, moved.y]);
    assert.ok(!isMinimized(id), 'a press released elsewhere is no click');
  });
});

test('a double click on the title bar maximises the window and another restores it', async () => {
  await withShippedWindow(async (id) => {
    const box = geometry(desktop.xs.env, id);
    xdotool('mousemove', box.x + 400, box.y + 16);
    xdotool('click', '--repeat', 2, '--delay', 80, 1);
    await waitFor(() => isMaximized(id), 5000, 'maximised');
    // The window manager marks the window maximised before it has its new size; the second double
    // click must find the title bar where the maximised window draws it.
    await waitFor(() => geometry(desktop.xs.env, id).width > box.width, 5000, 'grown');
    const big = geometry(desktop.xs.env, id);
    // The page lays itself out at the new size a moment later, on a busy machine much later: the
    // close button's cross at the new right end shows that it has.
    const closeCross = { x: big.width - 23, y: 16 };
    await waitFor(() => new Set(pixelsAround(desktop.xs.env, id, closeCross, 8).split(',')).size > 1, 10000,
      'the title bar drawn at the new width');
    // The next press must not count as a third click of the first double click.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    xdotool('mousemove', big.x + 400, big.y + 16);
    xdotool('click', '--repeat', 2, '--delay', 80, 1);
    await waitFor(() => !isMaximized(id), 5000, 'restored');
  });
});

test('the frameless window is resized by dragging its edges and corners', async () => {
  await withShippedWindow(async (id) => {
    const cases = [
      { name: 'right edge, its innermost pixel', at: (b) => ({ x: b.x + b.width - 3, y: b.y + 350 }),
        by: { x: 100, y: 0 }, expect: { x: 0, y: 0, width: 100, height: 0 } },
      { name: 'bottom-right corner', at: (b) => ({ x: b.x + b.width - 2, y: b.y + b.height - 8 }),
        by: { x: -80, y: 60 }, expect: { x: 0, y: 0, width: -80, height: 60 } },
      { name: 'left edge', at: (b) => ({ x: b.x + 1, y: b.y + 350 }), by: { x: -60, y: 0 },
        expect: { x: -60, y: 0, width: 60, height: 0 } },
      { name: 'a press on the list\'s scroll bar, the first pixel inside the rim',
        at: (b) => ({ x: b.x + b.width - 4, y: b.y + 350 }),
        by: { x: 100, y: 0 }, expect: { x: 0, y: 0, width: 0, height: 0 } },
    ];
    const changeSince = (before) => {
      const now = geometry(desktop.xs.env, id);
      return { x: now.x - before.x, y: now.y - before.y, width: now.width - before.width,
        height: now.height - before.height };
    };
    for (const { name, at, by, expect } of cases) {
      const before = geometry(desktop.xs.env, id);
      const from = at(before);
      await drag(from, { x: from.x + by.x, y: from.y + by.y });
      // A resize lands when the window manager gets to it; a press that must not resize is given
      // the same time to do harm.
      const matches = (change) => Object.keys(expect).every((key) => Math.abs(change[key] - expect[key]) <= 4);
      const stays = Object.values(expect).every((v) => v === 0);
      const change = await readUntil(() => changeSince(before), (c) => !stays && matches(c), stays ? 1000 : 3000);
      for (const key of Object.keys(expect)) {
        assert.ok(Math.abs(change[key] - expect[key]) <= 4, `${name}: ${key} changed by ${change[key]}`);
      }
    }
  });
});

test('a scrub that starts on the page keeps going over the resize rim', async () => {
  await withSession(desktop, async (page) => {
    const id = await sessionWindow();
    const box = geometry(desktop.xs.env, id);
    const [timeX, timeY] = await page.execute(
      'const r = document.getElementById("main-time").getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]');
    const before = await page.execute('return boardForTests.baseTime()');
    const from = { x: Math.round(box.x + timeX), y: Math.round(box.y + timeY) };
    const to = { x: box.x + box.width - 1, y: from.y };
    await drag(from, to);
    // 1 px of travel is 0.4 minutes. The last motion reaches the page when it does.
    const expected = (to.x - from.x) * 0.4 * 60000;
    const moved = await readUntil(async () => (await page.execute('return boardForTests.baseTime()')) - before,
      (value) => Math.abs(value - expected) < 60000, 3000);
    assert.ok(Math.abs(moved - expected) < 60000, `moved ${moved / 60000} min, expected ${expected / 60000}`);
  });
});

test('the close button ends the program with status 0', async () => {
  await withShippedWindow(async (id, app) => {
    const box = geometry(desktop.xs.env, id);
    xdotool('mousemove', box.x + 1200 - 23, box.y + 16);
    xdotool('click', 1);
    const { code, stderr } = await app.exit();
    assert.equal(code, 0, stderr);
  });
});

test('the minimise and maximise buttons act on the real window', async () => {
  await withSession(desktop, async (page) => {
    const id = await sessionWindow();
    await page.click(await page.find('#titlebar-maximize'));
    await waitFor(() => isMaximized(id), 5000, 'maximised by the button');
    // The window manager reports the state before the page is laid out at the new size: the button
    // is clicked where it then stands.
    const laidOut = Date.now() + 5000;
    while (await page.execute('return window.innerWidth') <= 1200) {
      assert.ok(Date.now() < laidOut, 'the page is laid out at the maximised size');
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    await page.click(await page.find('#titlebar-maximize'));
    await waitFor(() => !isMaximized(id), 5000, 'restored by the button');
    // The driver waits for a minimised view to paint again, so the last click is a real one.
    await new Promise((resolve) => setTimeout(resolve, 800));
    const box = geometry(desktop.xs.env, id);
    const button = await page.execute(
      'const r = document.getElementById("titlebar-minimize").getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]');
    xdotool('mousemove', Math.round(box.x + button[0]), Math.round(box.y + button[1]));
    xdotool('click', 1);
    await waitFor(() => isMinimized(id), 5000, 'minimised by the button');
  });
});

test('operations outside the grants are refused with their names and change nothing', async () => {
  await withSession(desktop, async (page) => {
    const id = await sessionWindow();
    const before = geometry(desktop.xs.env, id);
    for (const [op, args] of [
      ['skiff:window.maximize', {}],
      ['skiff:window.set_title', { title: 'hijacked' }],
      ['skiff:window.set_size', { width: 300, height: 200 }],
      ['skiff:window.hide', {}],
      ['skiff:opener.open_path', { path: '/etc/passwd' }],
    ]) {
      const got = await settle(page, `window.skiff.invoke(${JSON.stringify(op)}, ${JSON.stringify(args)})`);
      assert.deepEqual(got, { ok: false, error: `Command ${op} not allowed by ACL` });
    }
    const reveal = await settle(page, 'window.skiff.opener.revealItem("/tmp")');
    assert.ok(reveal.ok || !/not allowed/.test(reveal.error), JSON.stringify(reveal));
    const granted = await settle(page, 'window.skiff.invoke("skiff:window.is_maximized")');
    assert.deepEqual(granted, { ok: true, value: false });

    const after = geometry(desktop.xs.env, id);
    assert.deepEqual([after.width, after.height], [before.width, before.height]);
    assert.match(property(desktop.xs.env, id, '_NET_WM_NAME'), /= "horalo"/);
    assert.ok(!isMaximized(id));
  });
});

test('Ctrl+R brings the clocks back to now without reloading the page', async () => {
  await withSession(desktop, async (page) => {
    await page.execute(`
      window.notReloaded = true;
      boardForTests.setBaseTime(Date.now() - 3 * 3600000);
    `);
    await page.actions([{
      type: 'key', id: 'keyboard', actions: [
        { type: 'keyDown', value: '\uE009' }, { type: 'keyDown', value: 'r' },
        { type: 'keyUp', value: 'r' }, { type: 'keyUp', value: '\uE009' },
      ],
    }]);
    const after = await page.execute(
      'return { kept: window.notReloaded === true, lag: Date.now() - boardForTests.baseTime() }');
    assert.equal(after.kept, true, 'the page was reloaded');
    assert.ok(after.lag >= 0 && after.lag < 60000, `base time still ${after.lag} ms behind`);
  });
});
