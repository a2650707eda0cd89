// The desktop's dark style and clock format, published by a stand-in Settings portal on a private
// session bus, followed by the real window while it stays open.
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { startXSession } = require('./support/x_session');
const { startDriver } = require('./support/webdriver');
const { readUntil, withSession, settle } = require('./support/fixtures');
const { startFakeService } = require('./support/fake_service');

const ZONE = 'Asia/Tokyo';
const APPEARANCE = 'org.freedesktop.appearance color-scheme u';
const CLOCK = 'org.gnome.desktop.interface clock-format s';

const desktop = {};
test.before(async () => {
  desktop.xs = await startXSession();
  // The session's GTK theme is a dark one: with no preference from the portal it decides, as before.
  const gtkConfig = path.join(desktop.xs.env.XDG_CONFIG_HOME, 'gtk-3.0');
  fs.mkdirSync(gtkConfig, { recursive: true });
  fs.writeFileSync(path.join(gtkConfig, 'settings.ini'), '[Settings]\ngtk-theme-name=Adwaita-dark\n');
  desktop.portal = await startFakeService(desktop.xs.env, 'portal', [
    'org.freedesktop.appearance:color-scheme:u:0', 'org.gnome.desktop.interface:clock-format:s:24h',
  ]);
  desktop.driver = await startDriver({
    ...desktop.xs.env, TZ: ZONE, DBUS_SESSION_BUS_ADDRESS: desktop.portal.address,
  });
});
test.after(async () => {
  desktop.driver?.stop();
  desktop.portal?.stop();
  await desktop.xs?.stop();
});

const background = (page) => page.execute('return getComputedStyle(document.body).backgroundColor');
const LIGHT = 'rgb(255, 255, 255)';
const DARK = 'rgb(18, 18, 18)';

// The header time as date(1) shows the base time in the machine's zone.
function oracle(epochMs, form) {
  const format = form === '12h' ? '+%-I:%M %P' : '+%H:%M';
  return execFileSync('date', ['-d', `@${Math.floor(epochMs / 1000)}`, format], { env: { TZ: ZONE, LC_ALL: 'C' } })
    .toString().trim();
}

test('colour scheme and clock format follow the desktop live, keeping the page and its state', async () => {
  await withSession(desktop, async (page) => {
    await readUntil(() => page.execute('return document.querySelectorAll(".tz-row").length'), (n) => n > 400);
    assert.equal(await background(page), DARK, 'no preference: the dark GTK theme decides, as before');

    // A row draws its pin control once it comes into view.
    const pin = `#tz-${ZONE.replace('/', '-')} .pin-action`;
    await page.execute(`document.querySelector('${pin}').scrollIntoView({ block: 'center' })`);
    await readUntil(() => page.execute(`return !!document.querySelector('${pin} svg')`), Boolean);
    await page.click(await page.find(pin));
    const time = await page.find('#main-time');
    await page.actions([{
      type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
        { type: 'pointerMove', origin: { 'element-6066-11e4-a52e-4f735466cecf': time }, x: -60, y: 0 },
        { type: 'pointerDown', button: 0 },
        { type: 'pointerMove', origin: 'pointer', x: 150, y: 0, duration: 300 },
        { type: 'pointerUp', button: 0 },
      ],
    }]);
    // The base time's lead over the clock: the minute tick moves the base time, never its lead.
    const lead = () => page.execute('return boardForTests.baseTime() - Date.now()');
    await page.execute('window.sameDocument = true');
    assert.ok(await lead() > 30 * 60000, 'the scrub moved the base time ahead');
    // The header beside what date(1) shows for the base time it was drawn from.
    const header = async (form) => {
      const [text, base] = await page.execute(
        'return [document.getElementById("main-time").textContent, boardForTests.baseTime()]');
      return { text, expected: oracle(base, form) };
    };
    const first = await header('24h');
    assert.equal(first.text, first.expected);

    const steps = [
      [`set ${APPEARANCE} 2`, LIGHT, '24h'],
      [`set ${CLOCK} 12h`, LIGHT, '12h'],
      [`set ${APPEARANCE} 1`, DARK, '12h'],
      [`set ${APPEARANCE} 2`, LIGHT, '12h'],
      [`set ${APPEARANCE} 0`, DARK, '12h'],
      [`set ${CLOCK} 24h`, DARK, '24h'],
    ];
    for (const [command, colour, form] of steps) {
      await desktop.portal.send(command);
      assert.equal(await readUntil(() => background(page), (c) => c === colour), colour, `after ${command}`);
      const shown = await readUntil(() => header(form), (h) => h.text === h.expected);
      assert.equal(shown.text, shown.expected, `after ${command}`);
    }

    const kept = await page.execute(`return [window.sameDocument,
      document.querySelector('.tz-row.pinned')?.dataset.id, localStorage.getItem('velto-pinned')]`);
    assert.deepEqual(kept, [true, ZONE, JSON.stringify([ZONE])]);
    assert.ok(await lead() > 30 * 60000, 'the scrubbed base time stays');
  });
});

test('the page reads the clock format through its granted operation', async () => {
  await withSession(desktop, async (page) => {
    await desktop.portal.send(`set ${CLOCK} 12h`);
    const answer = await settle(page, 'window.skiff.desktop.clockFormat()');
    assert.deepEqual(answer, { ok: true, value: '12h' });
    await desktop.portal.send(`set ${CLOCK} 24h`);
  });
});
