// The native host as a person meets it: the window, the page it serves, the bridge, exit codes.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { startApp } = require('./support/app_process');
const { geometry, property, requestClose } = require('./support/x_window');
const { shipped, useDesktop, withSession, settle, readUntil } = require('./support/fixtures');

const desktop = useDesktop(test);

test('the shipped program opens one undecorated 1200x700 window titled horalo and exits 0 when it closes', async () => {
  const app = startApp(shipped, desktop.xs.env);
  try {
    const id = await app.window();
    const box = geometry(desktop.xs.env, id);
    assert.equal(box.width, 1200);
    assert.equal(box.height, 700);
    assert.match(property(desktop.xs.env, id, '_NET_WM_NAME'), /= "horalo"/);
    // No decorations: the Motif hints ask the window manager for none.
    assert.match(property(desktop.xs.env, id, '_MOTIF_WM_HINTS'), /= 0x2, 0x0, 0x0/);
    requestClose(desktop.xs.env, id);
    const { code, stderr } = await app.exit();
    assert.equal(code, 0, stderr);
  } finally {
    await app.stop();
  }
});

test('without a display the program reports it and exits 101', async () => {
  const env = { ...desktop.xs.env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const app = startApp(shipped, env);
  const { code, stderr } = await app.exit();
  assert.equal(code, 101);
  assert.match(stderr, /error while running the horalo application: .*display/);
});

test('the page and its fonts are served from the executable with their content types', async () => {
  await withSession(desktop, async (page) => {
    const answers = await page.executeAsync(`
      const done = arguments[0];
      const paths = ['/', '/index.html', '/index', '/Rubik-Light.woff2', '/Rubik-Bold.woff2?v=2',
                     '/Rubik%2DBold.woff2', '/rubik-bold.woff2', '/missing.svg', '/icon.ico'];
      Promise.all(paths.map((path) => fetch(path).then(async (r) => ({
        path, status: r.status, type: r.headers.get('content-type'),
        cors: r.headers.get('access-control-allow-origin'),
        names: [...r.headers.keys()].sort(), size: (await r.arrayBuffer()).byteLength,
      })))).then(done, (e) => done(String(e)));
    `);
    assert.ok(Array.isArray(answers), String(answers));
    const byPath = Object.fromEntries(answers.map((a) => [a.path, a]));
    const expected = {
      '/': 'text/html', '/index.html': 'text/html', '/index': 'text/html',
      '/Rubik-Light.woff2': 'application/font-woff', '/Rubik-Bold.woff2?v=2': 'application/font-woff',
      '/Rubik%2DBold.woff2': 'application/font-woff', '/rubik-bold.woff2': 'text/html',
      '/missing.svg': 'text/html', '/icon.ico': 'text/html',
    };
    for (const [path, type] of Object.entries(expected)) {
      const answer = byPath[path];
      assert.equal(answer.status, 200, path);
      assert.equal(answer.type, type, path);
      assert.equal(answer.cors, 'app://localhost', path);
      assert.deepEqual(answer.names, ['access-control-allow-origin', 'content-type'], path);
    }
    assert.equal(byPath['/'].size, byPath['/rubik-bold.woff2'].size, 'a miss serves the document');
    assert.ok(byPath['/Rubik-Light.woff2'].size > 10000);

    const fonts = await page.executeAsync(`
      const done = arguments[0];
      document.fonts.ready.then(() => done([...document.fonts]
        .filter((f) => f.family.replace(/"/g, '') === 'Rubik').map((f) => f.weight + ':' + f.status)));
    `);
    assert.deepEqual(fonts.sort(), ['200:loaded', '400:loaded']);
  });
});

test('the bridge is in place before the page script runs and answers every call', async () => {
  await withSession(desktop, async (page) => {
    const bridge = await page.execute(`
      const d = Object.getOwnPropertyDescriptor(window, 'skiff');
      const bar = document.getElementById('titlebar');
      return { writable: d.writable, configurable: d.configurable, frozen: Object.isFrozen(d.value),
               titlebarShown: getComputedStyle(bar).display !== 'none' };
    `);
    assert.deepEqual(bridge, { writable: false, configurable: false, frozen: true, titlebarShown: true });

    const calls = [
      ['window.skiff.invoke("greet", { name: "Ada" })',
        { ok: true, value: 'Hello, Ada! This greeting was sent from the native side!' }],
      ['window.skiff.invoke("greet", { name: 7 })', { ok: false, error: /`name`.*`greet`/ }],
      ['window.skiff.invoke("Greet", { name: "Ada" })', { ok: false, error: /^command Greet not found$/ }],
      ['window.skiff.invoke("skiff:window.maximize")',
        { ok: false, error: /^Command skiff:window.maximize not allowed by ACL$/ }],
      ['window.webkit.messageHandlers.skiff.postMessage("not json").then(JSON.parse)',
        { ok: true, value: { ok: false } }],
      ['window.webkit.messageHandlers.skiff.postMessage(42).then(JSON.parse)',
        { ok: true, value: { ok: false } }],
      ['window.webkit.messageHandlers.skiff.postMessage(\'{"id":1,"op":5}\').then(JSON.parse)',
        { ok: true, value: { id: 1, ok: false } }],
    ];
    for (const [expression, want] of calls) {
      const got = await settle(page, expression);
      assert.equal(got.ok, want.ok, `${expression}: ${JSON.stringify(got)}`);
      if (want.error) assert.match(got.error, want.error, expression);
      if (want.value !== undefined && typeof want.value !== 'object') assert.equal(got.value, want.value);
      if (want.value && typeof want.value === 'object') {
        for (const [key, value] of Object.entries(want.value)) assert.equal(got.value[key], value, expression);
        assert.equal(typeof got.value.error, 'string', expression);
      }
    }
  });
});

test('About, from F10, names the version and the tz database edition the clocks come from', async () => {
  await withSession(desktop, async (page) => {
    // The build converts the system's database for the engine, newer than the ICU it ships with.
    const system = fs.readFileSync('/usr/share/zoneinfo/tzdata.zi', 'utf8').split('\n')[0].split(' ').pop();
    await page.sendKeys(await page.find('#drag-area'), '\uE03A');
    const about = '#primary-menu .cm-item:last-child';
    await readUntil(() => page.execute(`return document.activeElement?.textContent`), (t) => t === 'Keyboard Shortcuts');
    await page.sendKeys(await page.find(about), '\uE007');
    const text = await readUntil(() => page.execute('return document.getElementById("primary-dialog").textContent'),
      (t) => t.includes('Time zone rules'));
    assert.match(text, /Version \d+\.\d+\.\d+/);
    assert.ok(text.includes(`Time zone rules: tz database ${system}`), text);
    const answer = await settle(page, 'window.skiff.invoke("zone_rules_edition")');
    assert.deepEqual(answer, { ok: true, value: system });
  });
});

test('local storage written in one run is there in the next run of the program', async () => {
  const key = 'native-persistence-probe';
  await withSession(desktop, (page) => page.execute('localStorage.setItem(arguments[0], "kept"); return 1', key));
  // A new session starts a new process of the program on the same data folder.
  const value = await withSession(desktop, (page) => page.execute('return localStorage.getItem(arguments[0])', key));
  assert.equal(value, 'kept');
});
