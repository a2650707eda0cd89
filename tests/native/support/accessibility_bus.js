// A private session bus on which the accessibility bus starts as in a desktop session, and the
// accessibility tree read from it the way a screen reader reads it.
const { spawn, execFileSync } = require('node:child_process');
const path = require('node:path');
const { waitFor } = require('./x_session');

const treeScript = path.join(__dirname, 'atspi_tree.py');

// The session bus runs in a process group of its own: the accessibility bus launcher, its bus and
// the registry are started by activation and end with it. None of them holds a pipe of ours, so
// nothing they leave behind can keep the test run waiting.
async function startAccessibilityBus(env) {
  const address = `unix:path=${path.join(env.XDG_RUNTIME_DIR, 'accessibility-session-bus')}`;
  const bus = spawn('dbus-daemon', ['--session', '--nofork', `--address=${address}`],
    { env, stdio: 'ignore', detached: true });
  const exited = new Promise((resolve) => bus.on('exit', resolve));
  const busEnv = { ...env, DBUS_SESSION_BUS_ADDRESS: address };
  // The native tests keep GTK's accessibility bridge off; here it is what is under test.
  delete busEnv.NO_AT_BRIDGE;
  delete busEnv.AT_SPI_BUS_ADDRESS;
  const stop = async () => {
    try { process.kill(-bus.pid, 'SIGKILL'); } catch { /* already gone */ }
    await exited;
  };
  try {
    // Asking the launcher to turn accessibility on starts it, as a screen reader's first call does.
    await waitFor(() => {
      execFileSync('gdbus', ['call', '--session', '--dest', 'org.a11y.Bus', '--object-path', '/org/a11y/bus',
        '--method', 'org.freedesktop.DBus.Properties.Set', 'org.a11y.Status', 'IsEnabled', '<true>'],
      { env: busEnv, stdio: 'ignore', timeout: 20000 });
      return true;
    }, 30000, 'the accessibility bus');
  } catch (error) {
    await stop();
    throw error;
  }
  return { env: busEnv, stop };
}

// The first `maxNodes` nodes of the application's tree in document order, or [] while it is not
// on the accessibility bus yet.
function readAccessibilityTree(env, application, maxNodes) {
  try {
    return execFileSync('/usr/bin/python3', [treeScript, application, String(maxNodes)],
      { env, stdio: ['ignore', 'pipe', 'ignore'], timeout: 60000 }).toString()
      .split('\n').filter(Boolean).map((line) => {
        const [depth, role, name] = line.split('\t');
        return { depth: Number(depth), role, name: name ?? '' };
      });
  } catch {
    return [];
  }
}

module.exports = { startAccessibilityBus, readAccessibilityTree };
