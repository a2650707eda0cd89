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

// env: the environment the bus hands the services it starts (TZ among it).
async function startSearchBus(env, clockFormat) {
  const services = process.env.HORALO_SEARCH_SERVICES;
  if (!services) throw new Error('HORALO_SEARCH_SERVICES names no service folder');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'horalo-search-bus-'));
  fs.writeFileSync(path.join(dir, 'bus.conf'), `<busconfig>
  <type>session</type>
  <listen>unix:dir=${dir}</listen>
  <servicedir>${services}</servicedir>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>\n`);
  const daemon = spawn('dbus-daemon', ['--nofork', '--print-address=1', `--config-file=${path.join(dir, 'bus.conf')}`],
    { env, stdio: ['ignore', 'pipe', 'ignore'] });
  const { value: address } = await firstLine(daemon, 'unix:', 'dbus-daemon');
  const busEnv = { ...env, DBUS_SESSION_BUS_ADDRESS: 'unix:' + address };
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
      // Services the bus started end with it: the provider loses its bus and quits.
      daemon.kill('SIGTERM');
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}

module.exports = { startSearchBus };
