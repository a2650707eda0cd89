// The machine's zone, changed while the window stays open: the host follows a stand-in for
// /etc/localtime (SKIFF_TEST_LOCALTIME, read only by the test build) and a stand-in timedated on a
// private bus in the system bus's place, and the board re-bases on them.
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { startXSession } = require('./support/x_session');
const { startDriver } = require('./support/webdriver');
const { startFakeService } = require('./support/fake_service');
const { readUntil, withSession, settle } = require('./support/fixtures');

const ZONEINFO = '/usr/share/zoneinfo';
const desktop = {};
let folder;
let link;

// Points the link at a new target the way timedated does: a new link renamed over the old one.
function replaceLink(target) {
  const fresh = link + '.new';
  fs.rmSync(fresh, { force: true });
  fs.symlinkSync(target, fresh);
  fs.renameSync(fresh, link);
}

test.before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'horalo-zone-'));
  link = path.join(folder, 'localtime');
  fs.symlinkSync(path.join(ZONEINFO, 'Europe/London'), link);
  desktop.xs = await startXSession();
  const env = { ...desktop.xs.env, SKIFF_TEST_LOCALTIME: link, DBUS_SYSTEM_BUS_ADDRESS: 'unix:path=/nonexistent' };
  // The engine's own idea of the zone is UTC here; the board must take the host's.
  delete env.TZ;
  desktop.driver = await startDriver(env);
});
test.after(async () => {
  desktop.driver?.stop();
  await desktop.xs?.stop();
  fs.rmSync(folder, { recursive: true, force: true });
});

// The reference label and header time beside what date(1) shows for the base time in `zone`.
async function header(page, zone) {
  const [label, time, base] = await page.execute(`return [document.getElementById('local-name').textContent,
    document.getElementById('main-time').textContent, boardForTests.baseTime()]`);
  const expected = execFileSync('date', ['-d', `@${Math.floor(base / 1000)}`, '+%H:%M'], { env: { TZ: zone, LC_ALL: 'C' } })
    .toString().trim();
  return { label, time, expected };
}

test('a change of the machine\'s zone re-bases the open window, keeping pins and a scrubbed time', async () => {
  await withSession(desktop, async (page) => {
    const start = await readUntil(() => header(page, 'Europe/London'), (h) => h.label === 'London' && h.time === h.expected);
    assert.deepEqual([start.label, start.time], ['London', start.expected], 'the host\'s zone at start');

    const pin = '#tz-Asia-Tokyo .pin-action';
    await page.execute(`document.querySelector('${pin}').scrollIntoView({ block: 'center' })`);
    await readUntil(() => page.execute(`return !!document.querySelector('${pin} svg')`), Boolean);
    await page.click(await page.find(pin));
    // A base time two hours ahead, as a scrub leaves it.
    await page.execute('boardForTests.setBaseTime(boardForTests.baseTime() + 2 * 3600000)');
    const lead = () => page.execute('return boardForTests.baseTime() - Date.now()');
    assert.ok(await lead() > 90 * 60000, 'the base time is ahead');
    const instant = await page.execute('return boardForTests.baseTime()');
    await page.execute('window.sameDocument = true');

    // [how the link changes, zone the board then shows, its label]
    const steps = [
      [() => replaceLink(path.join(ZONEINFO, 'Asia/Tokyo')), 'Asia/Tokyo', 'Tokyo'],
      [() => { fs.unlinkSync(link); fs.symlinkSync('../../usr/share/zoneinfo/posix/America/New_York', link); }, 'America/New_York', 'New York'],
      [() => replaceLink('/tmp/not-a-zone'), 'America/New_York', 'New York'],
      [() => replaceLink(path.join(ZONEINFO, 'Mars/Olympus')), 'America/New_York', 'New York'],
      [() => replaceLink(path.join(ZONEINFO, 'Australia/Adelaide')), 'Australia/Adelaide', 'Adelaide'],
    ];
    for (const [change, zone, label] of steps) {
      change();
      const shown = await readUntil(() => header(page, zone), (h) => h.label === label && h.time === h.expected);
      assert.deepEqual([shown.label, shown.time], [label, shown.expected], `after the link named ${zone}`);
    }
    const answer = await settle(page, 'window.skiff.desktop.timeZone()');
    assert.deepEqual(answer, { ok: true, value: 'Australia/Adelaide' }, 'the granted query reads the zone');

    const kept = await page.execute(`return [window.sameDocument, boardForTests.baseTime(),
      document.querySelector('.tz-row.pinned')?.dataset.id, localStorage.getItem('velto-pinned')]`);
    const [sameDocument, base, pinned, stored] = kept;
    assert.deepEqual([sameDocument, pinned, stored], [true, 'Asia/Tokyo', JSON.stringify(['Asia/Tokyo'])]);
    assert.equal((base - instant) % 60000, 0, 'the base instant stays, moved on only by minute ticks');
    assert.ok(base - instant <= 5 * 60000);
  });
});

test('where no link names the zone, timedated\'s Timezone decides, read at start and followed', async () => {
  const env = { ...desktop.xs.env, SKIFF_TEST_LOCALTIME: path.join(folder, 'no-such-link') };
  delete env.TZ;
  const timedate = await startFakeService(env, 'timedate', ['Asia/Tokyo']);
  const driver = await startDriver({ ...env, DBUS_SYSTEM_BUS_ADDRESS: timedate.address });
  try {
    await withSession({ driver }, async (page) => {
      const label = () => page.execute('return document.getElementById("local-name").textContent');
      assert.equal(await readUntil(label, (l) => l === 'Tokyo'), 'Tokyo', 'the property read at start');
      // [command to the stand-in, label the board then shows]
      const steps = [
        ['set Europe/Berlin', 'Berlin'],
        ['invalidate America/Chicago', 'Chicago'],
        ['set not a zone', 'Chicago'],
        ['set Mars/Olympus', 'Chicago'],
        ['set Australia/Perth', 'Perth'],
      ];
      for (const [command, expected] of steps) {
        await timedate.send(command);
        assert.equal(await readUntil(label, (l) => l === expected), expected, `after ${command}`);
      }
      const shown = await header(page, 'Australia/Perth');
      assert.equal(shown.time, shown.expected);
    });
  } finally {
    driver.stop();
    timedate.stop();
  }
});

// Setting the clock to the time it already reads is a jump of nothing, which the kernel reports
// all the same; only a process allowed to set the clock may do it.
function setClockToNow() {
  try {
    execFileSync('python3', ['-c', 'import time; time.clock_settime(time.CLOCK_REALTIME, time.clock_gettime(time.CLOCK_REALTIME))'],
      { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

test('the window hears each time the machine\'s clock is set', async (t) => {
  await withSession(desktop, async (page) => {
    assert.deepEqual(await settle(page, 'window.skiff.desktop.clockSets()'), { ok: true, value: 0 });
    await page.execute('window.heardSets = []; window.skiff.desktop.onClockSet((count) => window.heardSets.push(count))');
    if (!setClockToNow()) {
      t.skip('this process may not set the clock');
      return;
    }
    assert.deepEqual(await readUntil(() => page.execute('return window.heardSets'), (heard) => heard.length > 0), [1]);
    assert.deepEqual(await settle(page, 'window.skiff.desktop.clockSets()'), { ok: true, value: 1 });
  });
});
