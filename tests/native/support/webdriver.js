// A small W3C WebDriver client for WebKitWebDriver driving our automation-enabled executable.
const { spawn } = require('node:child_process');
const net = require('node:net');

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function startDriver(env) {
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  for (let attempt = 0; ; attempt++) {
    try {
      if ((await fetch(`${base}/status`)).ok) break;
    } catch { /* not listening yet */ }
    if (attempt > 200) throw new Error('WebKitWebDriver did not start');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return { base, stop: () => driver.kill() };
}

async function request(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(60000),
  });
  const data = await response.json();
  if (!response.ok) {
    const { error, message } = data.value || {};
    throw new Error(`WebDriver ${method} ${path}: ${error}: ${message}`);
  }
  return data.value;
}

async function newSession(base, binary) {
  const value = await request(base, 'POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: [] } } },
  });
  const id = value.sessionId;
  const call = (method, path, body) => request(base, method, `/session/${id}${path}`, body);
  return {
    id,
    navigate: (url) => call('POST', '/url', { url }),
    url: () => call('GET', '/url'),
    title: () => call('GET', '/title'),
    execute: (script, ...args) => call('POST', '/execute/sync', { script, args }),
    executeAsync: (script, ...args) => call('POST', '/execute/async', { script, args }),
    find: async (css) => (await call('POST', '/element', { using: 'css selector', value: css }))[ELEMENT],
    click: (element) => call('POST', `/element/${element}/click`, {}),
    sendKeys: (element, text) => call('POST', `/element/${element}/value`, { text }),
    actions: (actions) => call('POST', '/actions', { actions }),
    releaseActions: () => call('DELETE', '/actions'),
    windowRect: () => call('GET', '/window/rect'),
    // Scripts run in the given frame element's document from then on; null goes back to the top.
    switchToFrame: (element) => call('POST', '/frame', { id: element === null ? null : { [ELEMENT]: element } }),
    close: () => call('DELETE', ''),
  };
}

module.exports = { startDriver, newSession, ELEMENT };
