// One Horalo per user and data folder: starting it again shows the running window instead of
// opening a second one whose pins would overwrite the first one's.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawn, execFileSync } = require('node:child_process');
const { waitFor } = require('./support/x_session');
const { startApp } = require('./support/app_process');
const { findWindows, netWmState, listDrawn, pixelsAround, requestClose, x } = require('./support/x_window');
const { shipped, useDesktop, withSession } = require('./support/fixtures');

const desktop = useDesktop(test);

// The program without a session bus, as the tests' X sessions have none of their own.
function withoutBus(env = desktop.xs.env) {
  const copy = { ...env };
  delete copy.DBUS_SESSION_BUS_ADDRESS;
  return copy;
}

async function startBus(env) {
  const daemon = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'],
    { env, stdio: ['ignore', 'pipe', 'ignore'] });
  const address = await new Promise((resolve, reject) => {
    let text = '';
    daemon.stdout.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(text.trim());
    });
    daemon.on('exit', (code) => reject(new Error(`dbus-daemon exited with ${code}`)));
  });
  return { env: { ...withoutBus(env), DBUS_SESSION_BUS_ADDRESS: address }, stop: () => daemon.kill() };
}

const busNames = (env) => execFileSync('dbus-send', ['--session', '--print-reply',
  '--dest=org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus.ListNames'], { env }).toString();
const activeWindow = (env) => x(env, 'xdotool', ['getactivewindow']).trim();

async function stopAll(env, apps) {
  for (const app of apps) app.child.kill('SIGKILL');
  await Promise.all(apps.map((app) => app.exited));
  await waitFor(() => findWindows(env, 'horalo').length === 0, 5000, 'the windows to go');
}

for (const [name, bus] of [['without a session bus', false], ['on a session bus', true]]) {
  test(`${name}, a second start brings the running window back, focused, and exits 0`, async () => {
    const session = bus ? await startBus(desktop.xs.env) : { env: withoutBus(), stop() {} };
    const { env } = session;
    const first = startApp(shipped, env);
    try {
      const id = await first.window(60000);
      if (bus) {
        assert.match(busNames(env), /"org\.horalo\.horalo\.d[0-9a-f]{16}"/,
          'the running program owns a name for its data folder on the bus');
      }
      x(env, 'xdotool', ['windowminimize', id]);
      await waitFor(() => /HIDDEN/.test(netWmState(env, id)), 5000, 'the window to minimise');

      const second = startApp(shipped, env);
      const { code, stderr } = await second.exit(30000);
      assert.equal(code, 0, stderr);
      await waitFor(() => !/HIDDEN/.test(netWmState(env, id)), 5000, 'the window to be shown again');
      await waitFor(() => activeWindow(env) === id, 5000, 'the window to take the focus');
      assert.deepEqual(findWindows(env, 'horalo'), [id], 'one window');
      assert.equal(first.child.exitCode, null, 'the first program runs on');
    } finally {
      await stopAll(env, [first]);
      session.stop();
    }
  });
}

test('a killed program leaves nothing that stops the next start, and another data folder runs beside it', async () => {
  const env = withoutBus();
  const killed = startApp(shipped, env);
  await killed.window(60000);
  await killed.stop();
  const folder = path.join(env.XDG_DATA_HOME, 'org.horalo.horalo');
  for (const file of ['instance.lock', 'instance.socket']) {
    assert.ok(fs.existsSync(path.join(folder, file)), `the killed program left ${file} behind`);
  }

  const next = startApp(shipped, env);
  const beside = startApp(shipped, { ...env, XDG_DATA_HOME: path.join(desktop.xs.home, 'other-data') });
  try {
    await waitFor(() => findWindows(env, 'horalo').length === 2, 60000, 'a window for each data folder');
    assert.equal(next.child.exitCode, null);
    assert.equal(beside.child.exitCode, null);
  } finally {
    await stopAll(env, [next, beside]);
  }
});

test('pins made before and after a second start, in either window, are all there after a restart', async () => {
  // Where the first rows' pin controls sit, and whose they are, in the same page under WebDriver;
  // pinning changes no row's place or size.
  // The list is built after the page's modules have loaded, so the rows are read once they are there.
  const rows = await withSession(desktop, async (page) => {
    for (const deadline = Date.now() + 30000; ;) {
      const found = await page.execute(`
        return [...document.querySelectorAll('.tz-row')].slice(0, 3).map((row) => {
          const box = row.querySelector('.pin-action').getBoundingClientRect();
          return { zone: row.dataset.id, x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) };
        });`);
      if (found.length === 3 || Date.now() > deadline) return found;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  });
  assert.equal(rows.length, 3, 'the list shows its first three rows');
  const env = withoutBus();
  // A click reaches the page after a trip to the web process: the pin shows once it has landed.
  const pin = async (id, row) => {
    const before = pixelsAround(env, id, row, 36);
    x(env, 'xdotool', ['mousemove', '--sync', '--window', id, String(row.x), String(row.y), 'click', '1']);
    await waitFor(() => pixelsAround(env, id, row, 36) !== before, 15000, `the pin of ${row.zone} to show`);
  };

  const first = startApp(shipped, env);
  try {
    const id = await first.window(60000);
    await waitFor(() => listDrawn(env, id), 60000, 'the list to be drawn');
    await pin(id, rows[0]);
    const second = startApp(shipped, env);
    const { code, stderr } = await second.exit(30000);
    assert.equal(code, 0, stderr);
    await pin(id, rows[1]);
    await pin(await waitFor(() => activeWindow(env), 5000, 'a focused window'), rows[2]);
    for (const window of findWindows(env, 'horalo')) requestClose(env, window);
    assert.equal((await first.exit()).code, 0);
  } finally {
    await stopAll(env, [first]);
  }

  const stored = await withSession(desktop, (page) => page.execute('return localStorage.getItem("velto-pinned")'));
  assert.deepEqual(JSON.parse(stored), rows.map((row) => row.zone));
});
