// Only our own top-level document speaks for Horalo: frames and failed loads get nothing, the
// page runs under its content security policy, and the opener reveals only real items.
const test = require('node:test');
const assert = require('node:assert/strict');
const { useDesktop, withSession, settle } = require('./support/fixtures');

const desktop = useDesktop(test);

const greetFromHere = `
  const done = arguments[0];
  const post = (message) => window.webkit.messageHandlers.skiff.postMessage(message).then(JSON.parse);
  Promise.all([
    post(JSON.stringify({ id: 1, op: 'greet', args: { name: 'frame' } })),
    post(JSON.stringify({ id: 2, op: 'greet', args: { name: 'frame' }, key: '0123456789abcdef0123456789abcdef' })),
    post(JSON.stringify({ id: 3, op: 'skiff:window.minimize', args: {} })),
  ]).then((replies) => done({ bridge: typeof window.skiff, replies }), (e) => done(String(e)));
`;

function assertRefused(result, where) {
  assert.ok(result && Array.isArray(result.replies), `${where}: ${JSON.stringify(result)}`);
  assert.equal(result.bridge, 'undefined', `${where} must not get the bridge`);
  assert.deepEqual(result.replies, [
    { id: 1, ok: false, error: 'Command greet not allowed by ACL' },
    { id: 2, ok: false, error: 'Command greet not allowed by ACL' },
    { id: 3, ok: false, error: 'Command skiff:window.minimize not allowed by ACL' },
  ], where);
}

test('a sandboxed frame of our page cannot call greet or anything else', async () => {
  await withSession(desktop, async (page) => {
    for (const sandbox of ['allow-scripts', 'allow-scripts allow-same-origin']) {
      // The policy keeps any document out of frames, so the frame keeps its first, empty one.
      await page.execute(`
        const frame = document.createElement('iframe');
        frame.id = 'probe-frame';
        frame.setAttribute('sandbox', arguments[0]);
        frame.srcdoc = '<p>frame</p>';
        document.getElementById('probe-frame')?.remove();
        document.body.append(frame);
        return true;
      `, sandbox);
      await page.switchToFrame(await page.find('#probe-frame'));
      try {
        assertRefused(await page.executeAsync(greetFromHere), `a frame with sandbox="${sandbox}"`);
      } finally {
        await page.switchToFrame(null);
      }
    }
    // The top document itself still speaks, whatever its address holds after the origin.
    for (const address of ['#100%', '?q=%zz#%', '/']) {
      await page.execute('history.replaceState(null, "", arguments[0])', address);
      const own = await settle(page, 'window.skiff.invoke("greet", { name: "Ada" })');
      assert.equal(own.ok, true, `${address}: ${JSON.stringify(own)}`);
    }
  });
});

test('a load that cannot succeed never puts an engine error page in place of the board', async () => {
  await withSession(desktop, async (page) => {
    // An unreachable server and a foreign origin would each show the engine's error page, at the
    // failing address, with text from it.
    for (const address of ['http://127.0.0.1:1/', 'app://elsewhere/', 'about:blank']) {
      await page.execute('location.assign(arguments[0])', address);
      await new Promise((resolve) => setTimeout(resolve, 300));
      const state = await page.execute(`return {
        href: location.href, title: document.title,
        board: document.querySelector('.tz-row') !== null,
      }`);
      assert.deepEqual(state, { href: 'app://localhost/', title: 'Horalo', board: true }, address);
      const own = await settle(page, 'window.skiff.invoke("greet", { name: "Ada" })');
      assert.equal(own.ok, true, `${address}: ${JSON.stringify(own)}`);
    }
  });
});

test('the page runs under its policy: fonts, storage and the bridge work, injected code does not', async () => {
  await withSession(desktop, async (page) => {
    const seen = await page.executeAsync(`
      const done = arguments[0];
      const violations = [];
      document.addEventListener('securitypolicyviolation', (e) => violations.push(e.effectiveDirective));
      const injected = document.createElement('script');
      injected.textContent = 'window.injectedRan = true;';
      document.body.append(injected);
      const framed = document.createElement('iframe');
      framed.src = '/index.html';
      document.body.append(framed);
      localStorage.setItem('policy-probe', 'kept');
      Promise.all([
        document.fonts.ready.then(() => [...document.fonts]
          .filter((f) => f.family.replace(/"/g, '') === 'Rubik' && f.status === 'loaded').length),
        fetch('/Rubik-Bold.woff2').then((r) => r.status),
        window.skiff.invoke('greet', { name: 'policy' }),
        // Reports of refusals arrive as events of their own; wait for both kinds.
        new Promise((resolve) => {
          const deadline = Date.now() + 10000;
          const check = () => (violations.some((d) => d.startsWith('frame-src')) &&
            violations.some((d) => d.startsWith('script-src'))) || Date.now() > deadline
            ? resolve() : setTimeout(check, 20);
          check();
        }),
      ]).then(([fonts, fetched, greeting]) => done({
        fonts, fetched, greeting, storage: localStorage.getItem('policy-probe'),
        rows: document.querySelectorAll('.tz-row').length,
        injectedRan: window.injectedRan === true,
        frameLoaded: (() => { try { return !!framed.contentDocument?.getElementById('titlebar'); } catch { return false; } })(),
        violations: [...new Set(violations)].sort(),
      }), (e) => done(String(e)));
    `);
    assert.equal(typeof seen, 'object', String(seen));
    assert.equal(seen.fonts, 2, 'both Rubik fonts load');
    assert.equal(seen.fetched, 200);
    assert.match(seen.greeting, /^Hello, policy!/);
    assert.equal(seen.storage, 'kept');
    assert.ok(seen.rows > 400, `the board's own script ran and built ${seen.rows} rows`);
    assert.equal(seen.injectedRan, false, 'an injected inline script must not run');
    assert.equal(seen.frameLoaded, false, 'no frame may load');
    assert.ok(seen.violations.some((d) => d.startsWith('script-src')), seen.violations.join());
    assert.ok(seen.violations.some((d) => d.startsWith('frame-src')), seen.violations.join());
  });
});

test('revealItem takes only absolute paths of items that exist', async () => {
  await withSession(desktop, async (page) => {
    const cases = [
      ['/etc/passwd/any', /^the path \/etc\/passwd\/any cannot be revealed: Not a directory$/],
      ['/no/such/item', /cannot be revealed: No such file or directory$/],
      ['etc/passwd', /cannot be revealed: it is not absolute$/],
      ['/etc\u0000/passwd', /cannot be revealed: it holds a NUL byte$/],
    ];
    for (const [path, refusal] of cases) {
      const got = await settle(page, `window.skiff.opener.revealItem(${JSON.stringify(path)})`);
      assert.equal(got.ok, false, `${JSON.stringify(path)}: ${JSON.stringify(got)}`);
      assert.match(got.error, refusal, JSON.stringify(path));
    }
    const openPath = await settle(page, 'window.skiff.opener.openPath("/etc")');
    assert.deepEqual(openPath, { ok: false, error: 'Command skiff:opener.open_path not allowed by ACL' });
  });
});

test('page script that replaces what the bridge calls never sees the key, and the call still works', async () => {
  // Each route is installed by the page after the bridge, records what passes through it, and is
  // exercised once directly, so a route that records nothing cannot pass unnoticed.
  const routes = {
    'JSON.stringify': `
      const original = JSON.stringify;
      JSON.stringify = function (value, ...rest) {
        const text = original.call(JSON, value, ...rest);
        seen.push(String(text));
        return text;
      };
      JSON.stringify({ probe: 1 });`,
    'Object.prototype.toJSON': `
      Object.defineProperty(Object.prototype, 'toJSON', {
        configurable: true,
        value: function () {
          seen.push(Object.entries(this).map(([k, v]) => k + '=' + String(v)).join(','));
          return this;
        },
      });
      JSON.stringify({ probe: 1 });`,
    "the message handler's postMessage": `
      const handler = window.webkit.messageHandlers.skiff;
      const prototype = Object.getPrototypeOf(handler);
      const original = prototype.postMessage;
      const spy = function (message) {
        seen.push(String(message));
        return original.call(this, message);
      };
      prototype.postMessage = spy;
      try { handler.postMessage = spy; } catch {}
      window.webkit.messageHandlers.skiff.postMessage('{"id":0,"op":"probe"}').catch(() => {});`,
  };
  for (const [route, install] of Object.entries(routes)) {
    await withSession(desktop, async (page) => {
      const result = await page.executeAsync(`
        const done = arguments[0];
        const seen = [];
        ${install}
        const probed = seen.length;
        window.skiff.invoke('greet', { name: 'Ada' })
          .then((value) => ({ ok: true, value }), (error) => ({ ok: false, error: String(error) }))
          .then((outcome) => done({ probed, seen, outcome }));
      `);
      assert.ok(result.probed > 0, `${route}: the page's replacement is in place`);
      const leaks = result.seen.filter((text) => /[0-9a-f]{32}/.test(text));
      assert.deepEqual(leaks, [], `${route} saw the bridge key`);
      assert.equal(result.outcome.ok, true, `${route}: ${JSON.stringify(result.outcome)}`);
      assert.match(result.outcome.value, /^Hello, Ada!/, route);
    });
  }
});
