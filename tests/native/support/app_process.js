// Starts the real executable and watches it as the desktop does: its window and its exit.
const { spawn } = require('node:child_process');
const { waitFor } = require('./x_session');
const { findWindows } = require('./x_window');

function startApp(binary, env, args = []) {
  const child = spawn(binary, args, { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  // The process can end before its last words have come through the pipe; they are waited for,
  // briefly, since a helper it started may hold the pipe open.
  const exited = new Promise((resolve) => {
    child.on('exit', (code, signal) => {
      const done = () => resolve({ code, signal, stderr });
      if (child.stderr.readableEnded) return done();
      child.stderr.once('end', done);
      setTimeout(done, 1000);
    });
  });
  return {
    child,
    exited,
    stderr: () => stderr,
    async window(timeoutMs = 20000) {
      return waitFor(() => findWindows(env, 'horalo')[0], timeoutMs, 'the horalo window');
    },
    async exit(timeoutMs = 15000) {
      let timer;
      const late = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error('the application did not exit')), timeoutMs);
      });
      try {
        return await Promise.race([exited, late]);
      } finally {
        clearTimeout(timer);
      }
    },
    // Ends the program and waits until its window is gone, so the next start cannot find it.
    async stop() {
      child.kill('SIGKILL');
      await exited;
      await waitFor(() => findWindows(env, 'horalo').length === 0, 5000, 'the old window to go');
    },
  };
}

module.exports = { startApp };
