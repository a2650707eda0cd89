// One Horalo per user and data folder: starting it again shows the running window instead of
// opening a second one whose pins would overwrite the first one's.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn, execFileSync } = require('node:child_process');
const { waitFor } = require('./support/x_session');
const { startApp } = require('./support/app_process');
const { findWindows, netWmState, listDrawn, pixelsAround, requestClose, x } = require('./support/x_window');
const { shipped, useDesktop, withSession } = require('./support/fixtures');

const desktop = useDesktop(test);

// The program without a session bus. An unset address would have GLib launch a bus of its own, so
// the address names one that is not there.
function withoutBus(env = desktop.xs.env) {
  return { ...env, DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/bus' };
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

const handOvers = [
  { name: 'without a session bus', bus: false },
  { name: 'on a session bus', bus: true },
  // GLib takes only UTF-8 in a string parameter; stray bytes from a launcher must not cost the
  // hand-over.
  { name: 'on a session bus, with a startup id that is not UTF-8', bus: true, startupId: "$'\\xff\\xfe'" },
];

for (const { name, bus, startupId } of handOvers) {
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

      const second = startupId
        ? startApp('bash', env, ['-c', `DESKTOP_STARTUP_ID=${startupId} exec "$0"`, shipped])
        : startApp(shipped, env);
      const { code, stderr } = await second.exit(30000);
      assert.equal(code, 0, stderr);
      assert.doesNotMatch(stderr, /CRITICAL/);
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

// The running window does the presenting, so a later start loads nothing of the window half: the
// dynamic loader's own report of what it loads is the witness.
for (const { name, bus } of handOvers.filter((handOver) => !handOver.startupId)) {
  test(`${name}, a second start with a launcher's startup id presents the running window without loading GTK or WebKit`, async () => {
    const session = bus ? await startBus(desktop.xs.env) : { env: withoutBus(), stop() {} };
    const { env } = session;
    const first = startApp(shipped, env);
    try {
      const id = await first.window(60000);
      x(env, 'xdotool', ['windowminimize', id]);
      await waitFor(() => /HIDDEN/.test(netWmState(env, id)), 5000, 'the window to minimise');

      const second = startApp(shipped, { ...env, LD_DEBUG: 'libs', DESKTOP_STARTUP_ID: `launcher-1_TIME${Date.now() % 2 ** 31}` });
      const { code, stderr } = await second.exit(30000);
      assert.equal(code, 0, stderr);
      assert.match(stderr, /libgio-2\.0/, 'the loader reports what it loads');
      for (const library of ['libgtk-3', 'libwebkit2gtk', 'horalo-window']) {
        assert.ok(!stderr.includes(library), `the second start loaded ${library}`);
      }
      await waitFor(() => !/HIDDEN/.test(netWmState(env, id)), 5000, 'the window to be shown again');
      await waitFor(() => activeWindow(env) === id, 5000, 'the window to take the focus');
      assert.deepEqual(findWindows(env, 'horalo'), [id], 'one window');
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

// Root writes everywhere, so the states of a data folder that another user sees are tried as root
// on folders of another user (nobody), and as nobody on folders it cannot write.
const otherUser = 65534;
const asRoot = process.getuid() === 0;
const needsRoot = !asRoot && 'needs root to act as another user';

const untrustedFolders = [
  {
    name: 'owned by another user',
    make(folder) {
      fs.mkdirSync(folder, { recursive: true, mode: 0o700 });
      fs.chownSync(folder, otherUser, otherUser);
    },
    skip: needsRoot,
  },
  { name: 'writable by its group', make: (folder) => fs.mkdirSync(folder, { recursive: true }), mode: 0o770 },
  { name: 'writable by everyone, sticky as /tmp', make: (folder) => fs.mkdirSync(folder, { recursive: true }), mode: 0o1777 },
];

for (const { name, make, mode, skip } of untrustedFolders) {
  test(`a data folder ${name} is refused: exit 101 naming the folder, nothing written into it`, { skip }, async () => {
    const env = { ...withoutBus(), XDG_DATA_HOME: path.join(desktop.xs.home, name.replace(/\W+/g, '-')) };
    const folder = path.join(env.XDG_DATA_HOME, 'org.horalo.horalo');
    make(folder);
    if (mode !== undefined) fs.chmodSync(folder, mode);
    const app = startApp(shipped, env);
    try {
      const { code, stderr } = await app.exit(30000);
      assert.equal(code, 101, stderr);
      assert.ok(stderr.includes(folder), `the refusal names the folder: ${stderr}`);
      assert.deepEqual(fs.readdirSync(folder), [], 'nothing is written into the folder');
      assert.deepEqual(findWindows(env, 'horalo'), [], 'no window');
    } finally {
      await stopAll(env, [app]);
    }
  });
}

// The engine's cache and the converted zone rules live in the cache folder, under the same rule.
const untrustedCaches = [
  {
    name: 'owned by another user',
    make(folder) {
      fs.mkdirSync(folder, { recursive: true, mode: 0o700 });
      fs.chownSync(folder, otherUser, otherUser);
    },
    reason: /belongs to another user/,
    skip: needsRoot,
  },
  { name: 'writable by everyone', make: (folder) => fs.mkdirSync(folder, { recursive: true }), mode: 0o777, reason: /can be written by other users/ },
  {
    name: 'another user\'s link to a folder of ours',
    make(folder) {
      const ours = fs.mkdtempSync(path.join(desktop.xs.home, 'our-cache-'));
      fs.mkdirSync(path.dirname(folder), { recursive: true });
      fs.symlinkSync(ours, folder);
      execFileSync('chown', ['-h', `${otherUser}:${otherUser}`, folder]);
    },
    reason: /link made by another user/,
    skip: needsRoot,
  },
];

for (const { name, make, mode, reason, skip } of untrustedCaches) {
  test(`a cache folder ${name} is refused: exit 101 naming the folder, nothing written into it`, { skip }, async () => {
    const cacheHome = path.join(desktop.xs.home, `cache-${name.replace(/\W+/g, '-')}`);
    const env = { ...withoutBus(), XDG_CACHE_HOME: cacheHome, XDG_DATA_HOME: path.join(cacheHome, 'data') };
    const folder = path.join(cacheHome, 'org.horalo.horalo');
    make(folder);
    if (mode !== undefined) fs.chmodSync(folder, mode);
    const app = startApp(shipped, env);
    try {
      const { code, stderr } = await app.exit(30000);
      assert.equal(code, 101, stderr);
      assert.ok(stderr.includes(folder), `the refusal names the folder: ${stderr}`);
      assert.match(stderr, reason);
      assert.deepEqual(fs.readdirSync(folder), [], 'nothing is written into the folder');
      assert.deepEqual(findWindows(env, 'horalo'), [], 'no window');
    } finally {
      await stopAll(env, [app]);
    }
  });
}

// A home of its own for a program run as `nobody` (when the tests run as root), in which the data
// folder exists and is read-only.
function readOnlyHome(withLock) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'horalo-read-only-'));
  const env = {
    ...withoutBus(),
    HOME: home,
    XDG_DATA_HOME: path.join(home, 'data'),
    XDG_CACHE_HOME: path.join(home, 'cache'),
    XDG_CONFIG_HOME: path.join(home, 'config'),
    XDG_RUNTIME_DIR: path.join(home, 'runtime'),
  };
  const folder = path.join(env.XDG_DATA_HOME, 'org.horalo.horalo');
  fs.mkdirSync(folder, { recursive: true, mode: 0o700 });
  fs.mkdirSync(env.XDG_RUNTIME_DIR, { mode: 0o700 });
  if (withLock) fs.writeFileSync(path.join(folder, 'instance.lock'), '', { mode: 0o600 });
  if (asRoot) execFileSync('chown', ['-R', `${otherUser}:${otherUser}`, home]);
  fs.chmodSync(folder, 0o500);
  const start = () => (asRoot
    ? startApp('setpriv', env, [`--reuid=${otherUser}`, `--regid=${otherUser}`, '--clear-groups', shipped])
    : startApp(shipped, env));
  return { env, folder, start, remove: () => fs.rmSync(home, { recursive: true, force: true }) };
}

for (const [name, withLock] of [['empty', false], ['with the lock of an earlier run', true]]) {
  test(`a read-only data folder (${name}): each start runs without the guard, says so in one line, and shows its window`, async () => {
    const { env, folder, start, remove } = readOnlyHome(withLock);
    const apps = [];
    try {
      apps.push(start());
      await apps[0].window(60000);
      apps.push(start());
      await waitFor(() => findWindows(env, 'horalo').length === 2, 60000, 'a second window');
      for (const app of apps) {
        assert.equal(app.child.exitCode, null, app.stderr());
        const notices = app.stderr().split('\n').filter((line) => line.includes('single-instance guard'));
        assert.equal(notices.length, 1, app.stderr());
        assert.ok(notices[0].includes(folder), notices[0]);
      }
    } finally {
      await stopAll(env, apps);
      remove();
    }
  });
}

// Takes the lock and binds the socket in the folder, then becomes another user before it listens:
// the kernel reports a listener's user as it was when it began to listen.
const foreignListener = `
import fcntl, os, socket, sys
folder, user = sys.argv[1], int(sys.argv[2])
lock = os.open(os.path.join(folder, 'instance.lock'), os.O_RDWR | os.O_CREAT, 0o600)
fcntl.flock(lock, fcntl.LOCK_EX)
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(os.path.join(folder, 'instance.socket'))
os.setgroups([])
os.setresgid(user, user, user)
os.setresuid(user, user, user)
server.listen()
print('listening', flush=True)
while True:
    peer, _ = server.accept()
    peer.settimeout(2)
    try:
        print('heard', repr(peer.recv(400)), flush=True)
        peer.sendall(b'ok\\n')
    except OSError:
        pass
    peer.close()
`;

test('a listener of another user on the instance socket is not trusted and hears nothing', { skip: needsRoot }, async () => {
  const env = { ...withoutBus(), XDG_DATA_HOME: path.join(desktop.xs.home, 'foreign-listener') };
  const folder = path.join(env.XDG_DATA_HOME, 'org.horalo.horalo');
  fs.mkdirSync(folder, { recursive: true, mode: 0o700 });
  const listener = spawn('python3', ['-c', foreignListener, folder, String(otherUser)],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  let heard = '';
  listener.stdout.on('data', (chunk) => { heard += chunk; });
  let app;
  try {
    await waitFor(() => heard.includes('listening'), 10000, 'the foreign listener');
    app = startApp(shipped, env);
    const { code, stderr } = await app.exit(30000);
    assert.equal(code, 101, stderr);
    assert.match(stderr, /another user/);
    assert.ok(stderr.includes(folder), stderr);
    assert.doesNotMatch(heard, /present/, 'the startup request stays with this user');
  } finally {
    listener.kill();
    await stopAll(env, app ? [app] : []);
  }
});

// With XDG_DATA_HOME in a shared sticky folder, another user can make the data folder's name a
// link to a folder of ours, which passes every check on the folder it leads to, and later point
// it at one of theirs.
test('a data folder that is another user\'s link, even to a folder of ours, is refused', { skip: needsRoot }, async () => {
  const shared = path.join(desktop.xs.home, 'shared-data');
  fs.mkdirSync(shared, { recursive: true });
  fs.chmodSync(shared, 0o1777);
  const ours = fs.mkdtempSync(path.join(desktop.xs.home, 'ours-'));
  const folder = path.join(shared, 'org.horalo.horalo');
  fs.symlinkSync(ours, folder);
  execFileSync('chown', ['-h', `${otherUser}:${otherUser}`, folder]);
  const app = startApp(shipped, { ...withoutBus(), XDG_DATA_HOME: shared });
  try {
    const { code, stderr } = await app.exit(30000);
    assert.equal(code, 101, stderr);
    assert.ok(stderr.includes(folder), `the refusal names the folder: ${stderr}`);
    assert.match(stderr, /link made by another user/);
    assert.deepEqual(fs.readdirSync(ours), [], 'nothing is written where the link leads');
  } finally {
    await stopAll(desktop.xs.env, [app]);
  }
});

// A link of the user's own is followed, once: the engine's profile is the folder that was checked.
// A stand-in swaps the link the moment the instance lock appears in the folder (after the checks,
// before the engine opens its profile), as a race would at its luckiest; a pin made then must
// land in the folder that was checked.
test('the profile stays in the data folder that was checked when its link is swapped after the check', async () => {
  const [row] = await withSession(desktop, (page) => page.execute(`
    const box = document.querySelector('.tz-row .pin-action').getBoundingClientRect();
    return [{ x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) }];`));
  const home = fs.mkdtempSync(path.join(desktop.xs.home, 'swapped-'));
  const checked = path.join(home, 'checked');
  const other = path.join(home, 'other');
  fs.mkdirSync(checked, { mode: 0o700 });
  fs.mkdirSync(other, { mode: 0o700 });
  const dataHome = path.join(home, 'data');
  fs.mkdirSync(dataHome);
  const link = path.join(dataHome, 'org.horalo.horalo');
  fs.symlinkSync(checked, link);
  let swapped = false;
  const watcher = fs.watch(checked, (event, name) => {
    if (swapped || name !== 'instance.lock') return;
    swapped = true;
    fs.symlinkSync(other, `${link}.new`);
    fs.renameSync(`${link}.new`, link);
  });
  const env = { ...withoutBus(), XDG_DATA_HOME: dataHome, XDG_CACHE_HOME: path.join(home, 'cache') };
  const app = startApp(shipped, env);
  try {
    const id = await app.window(60000);
    assert.ok(swapped, 'the stand-in swapped the link after the checks');
    await waitFor(() => listDrawn(env, id), 60000, 'the list to be drawn');
    const before = pixelsAround(env, id, row, 36);
    x(env, 'xdotool', ['mousemove', '--sync', '--window', id, String(row.x), String(row.y), 'click', '1']);
    await waitFor(() => pixelsAround(env, id, row, 36) !== before, 15000, 'the pin to show');
    requestClose(env, id);
    assert.equal((await app.exit()).code, 0);
    const profile = fs.readdirSync(checked).filter((name) => !name.startsWith('instance.'));
    assert.notDeepEqual(profile, [], `the engine kept its profile in the folder that was checked (the other holds ${fs.readdirSync(other)})`);
    assert.deepEqual(fs.readdirSync(other), [], 'nothing lands in the folder the link leads to now');
  } finally {
    watcher.close();
    await stopAll(env, [app]);
  }
});
