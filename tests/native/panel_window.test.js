// The panel clock with the real window: "Show in Panel" starts it and writes its login entry, pins
// made in the window reach its menu, turning it off ends it; its "Open Horalo" opens the window or
// presents the one that runs.
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');
const { startXSession, waitFor } = require('./support/x_session');
const { startDriver } = require('./support/webdriver');
const { findWindows } = require('./support/x_window');
const { readUntil, withSession, settle } = require('./support/fixtures');
const { startFakeService } = require('./support/fake_service');
const { startPanelBus } = require('./support/panel_process');

const PANEL_NAME = 'org.horalo.horalo.Panel';

function client(env, ...args) {
  try {
    return JSON.parse(execFileSync('/usr/bin/python3', [path.join(__dirname, 'support', 'panel_client.py'), ...args],
      { env, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }));
  } catch {
    return null;
  }
}
const zoneLines = (state) => (state?.menu ?? []).filter((item) => item.type === 'standard' && item.id < 10000).map((item) => item.label);

function startWatcher(env) {
  const watcher = spawn('/usr/bin/python3', [path.join(__dirname, 'support', 'fake_watcher.py')],
    { env, stdio: ['pipe', 'pipe', 'inherit'] });
  const seen = [];
  readline.createInterface({ input: watcher.stdout }).on('line', (line) => seen.push(line));
  return { seen, stop: () => { watcher.stdin.end(); watcher.kill('SIGTERM'); } };
}

async function menuItem(page) {
  await page.click(await page.find('#titlebar-menu'));
  await readUntil(() => page.execute('return !!document.querySelector("#primary-menu [role=menuitemcheckbox]")'), Boolean);
  return page.execute('const item = document.querySelector("#primary-menu [role=menuitemcheckbox]"); ' +
    'return { text: item.textContent, checked: item.getAttribute("aria-checked") }');
}

const desktop = {};
test.before(async () => {
  desktop.xs = await startXSession();
  desktop.portal = await startFakeService(desktop.xs.env, 'portal', ['org.gnome.desktop.interface:clock-format:s:24h']);
  desktop.env = { ...desktop.xs.env, TZ: 'Europe/London', DBUS_SESSION_BUS_ADDRESS: desktop.portal.address };
  desktop.watcher = startWatcher(desktop.env);
  await waitFor(() => desktop.watcher.seen.includes('watcher: ready'), 10000, 'the stand-in watcher');
  desktop.driver = await startDriver(desktop.env);
});
test.after(async () => {
  client(desktop.env, 'click', PANEL_NAME, 'Hide from Panel');
  desktop.driver?.stop();
  desktop.watcher?.stop();
  desktop.portal?.stop();
  await desktop.xs?.stop();
});

test('"Show in Panel" starts the panel clock, pins made in the window reach its menu, and off ends it', async () => {
  const entry = path.join(desktop.env.XDG_CONFIG_HOME, 'autostart', 'org.horalo.horalo.Panel.desktop');
  await withSession(desktop, async (page) => {
    assert.deepEqual(await menuItem(page), { text: 'Show in Panel', checked: 'false' }, 'off at first');
    await page.click(await page.find('#primary-menu [role=menuitemcheckbox]'));
    await waitFor(() => desktop.watcher.seen.some((line) => line.startsWith('watcher: registered ')), 15000, 'the panel clock to register');
    assert.match(fs.readFileSync(entry, 'utf8'), /^Exec=".*\/horalo-panel"$/m, 'the login entry starts the panel clock');
    assert.equal(fs.statSync(entry).mode & 0o077, 0, 'the entry is the user\'s own');

    const pin = '#tz-Asia-Tokyo .pin-action';
    await page.execute(`document.querySelector('${pin}').scrollIntoView({ block: 'center' })`);
    await readUntil(() => page.execute(`return !!document.querySelector('${pin} svg')`), Boolean);
    await page.click(await page.find(pin));
    const pinnedAt = Date.now();
    const shown = await readUntil(() => client(desktop.env, 'state', PANEL_NAME), (state) => zoneLines(state).some((line) => line.startsWith('Tokyo — ')), 2000);
    assert.ok(zoneLines(shown).some((line) => line.startsWith('Tokyo — ')), `the pin reached the menu within 2 s (${Date.now() - pinnedAt} ms): ${JSON.stringify(zoneLines(shown))}`);
    assert.match(shown.label, /^Tokyo \d\d:\d\d$/);
    const stored = await page.execute('return localStorage.getItem("velto-pinned")');
    assert.deepEqual(JSON.parse(stored), ['Asia/Tokyo'], 'the board keeps its own pins');

    // Pinned again after a reload: the choice and the pins survive the page's restart.
    await page.navigate('app://localhost/');
    await readUntil(() => page.execute("return document.querySelector('.tz-row') !== null"), Boolean, 30000);
    assert.deepEqual(await menuItem(page), { text: '\u2713 Show in Panel', checked: 'true' }, 'on after a restart');
    await page.click(await page.find('#primary-menu [role=menuitemcheckbox]'));
    assert.equal(await readUntil(() => fs.existsSync(entry), (exists) => !exists), false, 'off removes the login entry');
    assert.equal(await readUntil(() => client(desktop.env, 'state', PANEL_NAME), (state) => state === null), null, 'off ends the panel clock');
    assert.equal((await menuItem(page)).checked, 'false');
  });
});

test('the panel\'s operations answer bad arguments with an error the page can read, and write nothing', async () => {
  const document = path.join(desktop.env.XDG_DATA_HOME, 'org.horalo.horalo', 'panel.json');
  await withSession(desktop, async (page) => {
    await readUntil(() => fs.existsSync(document), Boolean);
    const before = fs.readFileSync(document, 'utf8');
    const cases = [
      ['pins that are not a list', "skiff.invoke('skiff:desktop.panel_pins', { pins: 'Asia/Tokyo' })", /pins/],
      ['no arguments', "skiff.invoke('skiff:desktop.panel_pins')", /pins/],
      ['more pins than a board has', "skiff.invoke('skiff:desktop.panel_pins', { pins: [{ zone: 'UTC', name: 'x'.repeat(300000) }] })", /too many/],
      ['a word for on', "skiff.invoke('skiff:desktop.show_in_panel', { shown: 'yes' })", /shown/],
    ];
    for (const [name, call, error] of cases) {
      const answer = await settle(page, call);
      assert.equal(answer.ok, false, `${name}: refused`);
      assert.match(answer.error, error, `${name}: ${answer.error}`);
    }
    assert.equal(fs.readFileSync(document, 'utf8'), before, 'the document is as the board last wrote it');
    assert.equal((fs.statSync(document).mode & 0o777).toString(8), '600', 'only its owner can read it');
  });
});

test('"Open Horalo" starts the window when none runs and presents the same one when it does', async () => {
  const shipped = fs.realpathSync(process.env.HORALO_EXE);
  const horaloProcesses = () => fs.readdirSync('/proc').filter((entry) => /^\d+$/.test(entry)).filter((entry) => {
    try { return fs.readlinkSync(`/proc/${entry}/exe`) === shipped; } catch { return false; }
  }).map(Number);
  const before = new Set(horaloProcesses());
  const started = () => horaloProcesses().filter((pid) => !before.has(pid));
  const panel = await startPanelBus({ baseEnv: desktop.xs.env });
  try {
    panel.writeDocument([{ zone: 'Asia/Tokyo', name: 'Tokyo' }]);
    const watcher = await panel.startWatcher();
    panel.startPanel();
    const line = await watcher.waitFor(/^watcher: registered /, 10000, 'the item to register');
    const service = line.slice('watcher: registered '.length);
    assert.deepEqual(panel.client('click', service, 'Open Horalo'), { clicked: 10000 });
    const window = await waitFor(() => findWindows(desktop.xs.env, 'horalo')[0], 60000, 'the horalo window');
    const [first] = await waitFor(() => (started().length ? started() : null), 10000, 'the started program');
    assert.ok(first, 'the panel clock started the shipped program');
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.deepEqual(panel.client('click', service, 'Open Horalo'), { clicked: 10000 });
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.deepEqual(started(), [first], 'no second program stays');
    assert.deepEqual(findWindows(desktop.xs.env, 'horalo'), [window], 'one window, the first');
  } finally {
    for (const pid of started()) {
      try { process.kill(pid, 'SIGKILL'); } catch { /* already gone */ }
    }
    panel.stop();
  }
});
