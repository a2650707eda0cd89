// Activating a launcher result opens Horalo, or presents the one that runs: the provider, started
// by the bus, starts the shipped program plainly and hands it the request; with Horalo running no
// second process stays.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { startXSession, waitFor } = require('./support/x_session');
const { findWindows } = require('./support/x_window');
const { startSearchBus } = require('./support/search_bus');
const { readAccessibilityTree } = require('./support/accessibility_bus');

const shipped = fs.realpathSync(process.env.HORALO_EXE);

// Every process of the shipped executable, whoever started it.
function horaloProcesses() {
  const found = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (fs.readlinkSync(`/proc/${entry}/exe`) === shipped) found.push(Number(entry));
    } catch { /* gone, or not ours to read */ }
  }
  return found;
}

function instanceName(bus) {
  const owners = bus.client('names').names.filter((name) => name.startsWith('org.horalo.horalo') && name !== 'org.horalo.horalo.SearchProvider');
  return owners[0] ?? null;
}

test('a result opens Horalo when it is not running, and presents the same window when it is', async () => {
  const xs = await startXSession();
  let bus;
  const before = new Set(horaloProcesses());
  const started = () => horaloProcesses().filter((pid) => !before.has(pid));
  try {
    bus = await startSearchBus({ ...xs.env, TZ: 'Europe/London' }, '24h');
    const [id] = bus.client('shell', '["9am","tokyo"]').ids;
    assert.match(id, /@\d+$/, 'a result with a time');
    assert.deepEqual(bus.client('call', 'shell', 'ActivateResult', '(sasu)', JSON.stringify([id, ['9am', 'tokyo'], 0])).reply, []);
    const window = await waitFor(() => findWindows(xs.env, 'horalo')[0], 60000, 'the horalo window');
    const name = await waitFor(() => instanceName(bus), 30000, 'the running instance on the bus');
    const [first] = started();
    assert.ok(first, 'the provider started the shipped program');
    assert.equal(bus.providerPid(name), first, 'the started program holds the instance name');
    // The provider's options for its own small engine stay with it.
    const options = fs.readFileSync(`/proc/${first}/environ`, 'utf8').split('\0').filter((entry) => entry.startsWith('JSC_'));
    assert.deepEqual(options, [], 'the started program has the engine options of the desktop');

    // With Horalo running, activating and launching hand over to it; the provider answers each
    // call only after it has decided, so a second program would be running by the next answer.
    const runner = bus.client('runner', 'kolkata').matches[0].id;
    const calls = [
      ['ActivateResult', () => bus.client('call', 'shell', 'ActivateResult', '(sasu)', JSON.stringify(['Asia/Tokyo', ['tokyo'], 0])).reply],
      ['Run', () => bus.client('call', 'runner', 'Run', '(ss)', JSON.stringify([runner, ''])).reply],
      ['LaunchSearch', () => bus.client('call', 'shell', 'LaunchSearch', '(asu)', JSON.stringify([['berlin'], 0])).reply],
      ['LaunchSearch with nothing', () => bus.client('call', 'shell', 'LaunchSearch', '(asu)', '[[], 0]').reply],
    ];
    for (const [what, call] of calls) {
      assert.deepEqual(call(), [], what);
      assert.deepEqual(bus.client('shell', '["tokyo"]').ids, ['Asia/Tokyo'], `${what}: the provider still answers`);
      assert.deepEqual(started(), [first], `${what}: no second program stays`);
    }
    assert.deepEqual(findWindows(xs.env, 'horalo'), [window], 'one window, the first');
  } finally {
    for (const pid of started()) {
      try { process.kill(pid, 'SIGKILL'); } catch { /* already gone */ }
    }
    bus?.stop();
    await xs.stop();
  }
});

// The page's answer, read as a screen reader reads it: the row's spoken name carries its time.
const TOKYO_ROW = /^Tokyo, Asia, (\d\d:\d\d), /;

test('the window shows what the launcher asked for: the search that opened it, then a zone at a time', async () => {
  const xs = await startXSession();
  let bus;
  const before = new Set(horaloProcesses());
  try {
    bus = await startSearchBus({ ...xs.env, TZ: 'Europe/London' }, '24h', { accessibility: true });
    assert.deepEqual(bus.client('call', 'shell', 'LaunchSearch', '(asu)', '[["tokyo"], 0]').reply, []);
    await waitFor(() => findWindows(bus.env, 'horalo')[0], 60000, 'the horalo window');
    const tokyoRow = () => readAccessibilityTree(bus.env, 'horalo', 200).find((node) => TOKYO_ROW.test(node.name));
    const found = await waitFor(tokyoRow, 120000, 'the Tokyo row that the launched search finds');
    assert.ok(!readAccessibilityTree(bus.env, 'horalo', 200).some((node) => /^Abidjan, /.test(node.name)),
      'the search hides the other rows');

    const [id] = bus.client('shell', '["9am","tokyo"]').ids;
    bus.client('call', 'shell', 'ActivateResult', '(sasu)', JSON.stringify([id, ['9am', 'tokyo'], 0]));
    const shown = await waitFor(() => {
      const row = tokyoRow();
      return row && TOKYO_ROW.exec(row.name)[1] === '09:00' ? row : null;
    }, 60000, `the Tokyo row at 09:00 (it read ${found.name})`);
    assert.match(shown.name, TOKYO_ROW);
  } finally {
    for (const pid of horaloProcesses().filter((p) => !before.has(p))) {
      try { process.kill(pid, 'SIGKILL'); } catch { /* already gone */ }
    }
    bus?.stop();
    await xs.stop();
  }
});

// GNOME Shell hands the terms as typed; one may hold a tab or a newline, which no request line
// carries. The window opens all the same, with the rest of the text in its search.
test('a launched search whose terms hold a tab and a newline still opens the window with that search', async () => {
  const xs = await startXSession();
  let bus;
  const before = new Set(horaloProcesses());
  try {
    bus = await startSearchBus({ ...xs.env, TZ: 'Europe/London' }, '24h', { accessibility: true });
    assert.deepEqual(bus.client('call', 'shell', 'LaunchSearch', '(asu)', JSON.stringify([['\ttokyo\n'], 0])).reply, []);
    await waitFor(() => findWindows(bus.env, 'horalo')[0], 60000, 'the horalo window');
    await waitFor(() => readAccessibilityTree(bus.env, 'horalo', 200).find((node) => TOKYO_ROW.test(node.name)),
      120000, 'the Tokyo row that the launched search finds');
    assert.ok(!readAccessibilityTree(bus.env, 'horalo', 200).some((node) => /^Abidjan, /.test(node.name)),
      'the search, "tokyo", hides the other rows');
  } finally {
    for (const pid of horaloProcesses().filter((p) => !before.has(p))) {
      try { process.kill(pid, 'SIGKILL'); } catch { /* already gone */ }
    }
    bus?.stop();
    await xs.stop();
  }
});
