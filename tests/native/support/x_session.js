// A private X display (Xvfb) with a small window manager, so window operations behave as on a
// desktop: maximise, minimise and moves need a window manager to carry them out.
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

function waitFor(check, timeoutMs, what) {
  const deadline = Date.now() + timeoutMs;
  return new Promise((resolve, reject) => {
    const poll = () => {
      let value;
      try { value = check(); } catch { value = undefined; }
      if (value) return resolve(value);
      if (Date.now() > deadline) return reject(new Error(`timed out waiting for ${what}`));
      setTimeout(poll, 50);
    };
    poll();
  });
}

async function startXSession() {
  const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  const xvfbGone = new Promise((resolve) => xvfb.on('exit', resolve));
  const displayNumber = await new Promise((resolve, reject) => {
    let text = '';
    xvfb.stdout.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(text.trim());
    });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb exited with ${code}`)));
  });
  const display = `:${displayNumber}`;
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'horalo-native-'));
  const env = {
    ...process.env,
    DISPLAY: display,
    HOME: home,
    XDG_DATA_HOME: path.join(home, 'data'),
    XDG_CACHE_HOME: path.join(home, 'cache'),
    XDG_CONFIG_HOME: path.join(home, 'config'),
    XDG_RUNTIME_DIR: fs.mkdtempSync(path.join(os.tmpdir(), 'horalo-runtime-')),
    NO_AT_BRIDGE: '1',
  };
  delete env.WAYLAND_DISPLAY;
  const windowManager = spawn('openbox', ['--sm-disable'], { env, stdio: 'ignore' });
  const stop = async () => {
    windowManager.kill();
    // Xvfb now and then misses a SIGTERM and sleeps on with no clients; a server left running
    // keeps the test run from ending.
    xvfb.kill();
    const stubborn = setTimeout(() => xvfb.kill('SIGKILL'), 5000);
    await xvfbGone;
    clearTimeout(stubborn);
    fs.rmSync(home, { recursive: true, force: true });
    fs.rmSync(env.XDG_RUNTIME_DIR, { recursive: true, force: true });
  };
  try {
    await waitFor(() => execFileSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env })
      .toString().includes('window id'), 10000, 'the window manager');
  } catch (error) {
    await stop();
    throw error;
  }
  return { display, env, home, stop };
}

module.exports = { startXSession, waitFor };
