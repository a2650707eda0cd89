// A private session bus whose service folder is the build's, as a desktop's bus names the
// installed services, with a stand-in Settings portal and clipboard service on it; and a client that asks Horalo's
// launcher search the way GNOME Shell and KRunner do.
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');

async function firstLine(child, prefix, what) {
  const lines = readline.createInterface({ input: child.stdout });
  for await (const line of lines) {
    if (line.startsWith(prefix)) return { lines, value: line.slice(prefix.length) };
  }
  throw new Error(what + ' ended before it was ready');
}

// env: the environment the bus hands the services it starts (TZ among it). With `accessibility`
// the bus also starts the desktop's own services, the accessibility bus among them, and turns
// accessibility on as a screen reader does; its services end with the bus's process group.
async function startSearchBus(env, clockFormat, { accessibility = false } = {}) {
  const services = process.env.HORALO_SEARCH_SERVICES;
  if (!services) throw new Error('HORALO_SEARCH_SERVICES names no service folder');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'horalo-search-bus-'));
  fs.writeFileSync(path.join(dir, 'bus.conf'), `<busconfig>
  <type>session</type>
  <listen>unix:dir=${dir}</listen>
  <servicedir>${services}</servicedir>
${accessibility ? '  <servicedir>/usr/share/dbus-1/services</servicedir>\n' : ''}  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>\n`);
  // What the bus starts, Horalo among them, inherits its environment.
  const daemonEnv = { ...env };
  if (accessibility) {
    delete daemonEnv.NO_AT_BRIDGE;
    delete daemonEnv.AT_SPI_BUS_ADDRESS;
  }
  const daemon = spawn('dbus-daemon', ['--nofork', '--print-address=1', `--config-file=${path.join(dir, 'bus.conf')}`],
    { env: daemonEnv, stdio: ['ignore', 'pipe', 'ignore'], detached: true });
  const { value: address } = await firstLine(daemon, 'unix:', 'dbus-daemon');
  const busEnv = { ...daemonEnv, DBUS_SESSION_BUS_ADDRESS: 'unix:' + address };
  if (accessibility) {
    execFileSync('gdbus', ['call', '--session', '--dest', 'org.a11y.Bus', '--object-path', '/org/a11y/bus',
      '--method', 'org.freedesktop.DBus.Properties.Set', 'org.a11y.Status', 'IsEnabled', '<true>'],
    { env: busEnv, stdio: 'ignore', timeout: 20000 });
  }
  const portal = spawn('/usr/bin/python3', [path.join(__dirname, 'fake_portal.py'),
    `org.gnome.desktop.interface:clock-format:s:${clockFormat}`], { env: busEnv, stdio: ['pipe', 'pipe', 'inherit'] });
  const portalLines = readline.createInterface({ input: portal.stdout })[Symbol.asyncIterator]();
  const portalLine = async () => {
    const { value, done } = await portalLines.next();
    if (done) throw new Error('the fake portal ended');
    return value;
  };
  await portalLine();
  const klipper = spawn('/usr/bin/python3', [path.join(__dirname, 'fake_klipper.py')],
    { env: busEnv, stdio: ['pipe', 'pipe', 'inherit'] });
  const klipperLines = readline.createInterface({ input: klipper.stdout })[Symbol.asyncIterator]();
  const klipperLine = async () => {
    const { value, done } = await klipperLines.next();
    if (done) throw new Error('the stand-in clipboard service ended');
    return value;
  };
  if ((await klipperLine()) !== 'klipper: ready') throw new Error('the stand-in clipboard service did not start');
  const client = (...args) => JSON.parse(execFileSync('/usr/bin/python3',
    [path.join(__dirname, 'search_client.py'), ...args], { env: busEnv, encoding: 'utf8' }));
  return {
    env: busEnv,
    client,
    async setClock(format) {
      portal.stdin.write(`set org.gnome.desktop.interface clock-format s ${format}\n`);
      if ((await portalLine()) !== 'portal: ok') throw new Error('the portal did not take the change');
    },
    // The next text the stand-in clipboard service was given.
    async copied() {
      return JSON.parse((await klipperLine()).slice('klipper: '.length));
    },
    // The provider's process, as the bus knows it; null when none holds the name.
    providerPid(name) {
      const reply = name ? client('pid', name) : client('pid');
      return reply.pid ?? null;
    },
    stop() {
      portal.stdin.end();
      portal.kill('SIGTERM');
      klipper.stdin.end();
      klipper.kill('SIGTERM');
      // Services the bus started end with it: the provider loses its bus and quits, and the
      // accessibility services go with the bus's process group.
      try { process.kill(-daemon.pid, 'SIGTERM'); } catch { /* already gone */ }
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}

module.exports = { startSearchBus };
