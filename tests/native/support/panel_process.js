// The panel clock on a private session bus: the bus with a stand-in Settings portal (search_bus.js),
// a stand-in StatusNotifierWatcher when asked, and horalo-panel started with a home of its own.
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const { startSearchBus } = require('./search_bus');

const panelExe = process.env.HORALO_PANEL_EXE;
const panelTestExe = process.env.HORALO_PANEL_AUTOMATION_EXE;

// Lines a child writes, to wait on one by its text.
function lineReader(stream) {
  const seen = [];
  const waiters = [];
  readline.createInterface({ input: stream }).on('line', (line) => {
    seen.push(line);
    for (const waiter of waiters.splice(0)) waiter();
  });
  return {
    seen,
    async waitFor(match, timeoutMs, what) {
      const deadline = Date.now() + timeoutMs;
      for (;;) {
        const found = seen.find((line) => match.test(line));
        if (found) return found;
        const left = deadline - Date.now();
        if (left <= 0) throw new Error(`timed out waiting for ${what}; seen ${JSON.stringify(seen)}`);
        await new Promise((resolve) => {
          waiters.push(resolve);
          setTimeout(resolve, Math.min(left, 200));
        });
      }
    },
  };
}

// zone: the machine's zone through TZ; or localTime: a link the tests' build follows instead of
// /etc/localtime, with TZ unset.
async function startPanelBus({ zone = 'Europe/London', localTime = null, clockFormat = '24h', baseEnv = process.env } = {}) {
  const exe = localTime ? panelTestExe : panelExe;
  if (!exe) throw new Error('HORALO_PANEL_EXE or HORALO_PANEL_AUTOMATION_EXE names no panel clock');
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'horalo-panel-'));
  const env = {
    ...baseEnv, TZ: zone, LANG: 'C.UTF-8', HOME: home,
    XDG_DATA_HOME: path.join(home, 'data'), XDG_CONFIG_HOME: path.join(home, 'config'),
  };
  if (localTime) {
    delete env.TZ;
    Object.assign(env, { SKIFF_TEST_LOCALTIME: localTime, DBUS_SYSTEM_BUS_ADDRESS: 'unix:path=/nonexistent' });
  }
  const dataFolder = path.join(env.XDG_DATA_HOME, 'org.horalo.horalo');
  fs.mkdirSync(dataFolder, { recursive: true, mode: 0o700 });
  const bus = await startSearchBus(env, clockFormat);
  const children = [];
  const client = (...args) => JSON.parse(execFileSync('/usr/bin/python3',
    [path.join(__dirname, 'panel_client.py'), ...args], { env: bus.env, encoding: 'utf8' }));
  const documentPath = path.join(dataFolder, 'panel.json');
  return {
    env: bus.env,
    bus,
    dataFolder,
    documentPath,
    entryPath: path.join(env.XDG_CONFIG_HOME, 'autostart', 'org.horalo.horalo.Panel.desktop'),
    client,
    // Writes the document as the host does: a whole new file, owner-only, renamed over the old.
    writeDocument(pins) {
      const temporary = documentPath + '.new';
      fs.writeFileSync(temporary, JSON.stringify({ pins }), { mode: 0o600 });
      fs.renameSync(temporary, documentPath);
    },
    async startWatcher() {
      const watcher = spawn('/usr/bin/python3', [path.join(__dirname, 'fake_watcher.py')],
        { env: bus.env, stdio: ['pipe', 'pipe', 'inherit'] });
      children.push(watcher);
      const lines = lineReader(watcher.stdout);
      await lines.waitFor(/^watcher: ready$/, 10000, 'the stand-in watcher');
      return lines;
    },
    // Every new label the item announces, from now on.
    async watchLabels(service) {
      const watcher = spawn('/usr/bin/python3', [path.join(__dirname, 'panel_client.py'), 'watch', service],
        { env: bus.env, stdio: ['pipe', 'pipe', 'inherit'] });
      children.push(watcher);
      const lines = lineReader(watcher.stdout);
      await lines.waitFor(/^watch: ready$/, 10000, 'the label watch');
      return {
        labels: () => lines.seen.filter((line) => line.startsWith('label: ')).map((line) => line.slice(7)),
        stop: () => watcher.stdin.end(),
      };
    },
    startPanel() {
      const panel = spawn(exe, [], { env: bus.env, stdio: ['ignore', 'ignore', 'pipe'] });
      children.push(panel);
      const exited = new Promise((resolve) => panel.on('exit', (code) => resolve(code)));
      return { process: panel, stderr: lineReader(panel.stderr), exited };
    },
    stop() {
      for (const child of children) {
        child.stdin?.end();
        if (child.exitCode === null) child.kill('SIGTERM');
      }
      bus.stop();
      fs.rmSync(home, { recursive: true, force: true });
    },
  };
}

module.exports = { startPanelBus };
