// A stand-in D-Bus service (one of the Python scripts beside this file) on a private bus of its own
// under dbus-run-session. Its first line `<name>: <address>` gives the bus address; after that it
// answers `<name>: ok` for each command it has carried out (its signal is on the bus by then).
// Services the bus starts write to the same output, so only the script's own lines count.
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const path = require('node:path');
const readline = require('node:readline');

async function startFakeService(env, name, args) {
  const child = spawn('dbus-run-session', ['--', '/usr/bin/python3', path.join(__dirname, `fake_${name}.py`), ...args],
    { env, stdio: ['pipe', 'pipe', 'inherit'], detached: true });
  const lines = readline.createInterface({ input: child.stdout });
  const iterator = lines[Symbol.asyncIterator]();
  const prefix = `${name}: `;
  const nextLine = async () => {
    for (;;) {
      const { value, done } = await iterator.next();
      if (done) throw new Error(`the fake ${name} ended`);
      if (value.startsWith(prefix)) return value.slice(prefix.length);
    }
  };
  const address = await nextLine();
  return {
    address,
    async send(command) {
      child.stdin.write(command + '\n');
      assert.equal(await nextLine(), 'ok');
    },
    // Services the bus started (the accessibility bus among them) outlive the script: the whole
    // process group goes, and the pipes are let go so the run can end.
    stop() {
      child.stdin.end();
      try { process.kill(-child.pid, 'SIGTERM'); } catch { /* already gone */ }
      lines.close();
      child.stdout.destroy();
      child.unref();
    },
  };
}

module.exports = { startFakeService };
