// The zone rules' cache as another user, a crash or a stray file can leave it: the window still
// opens with trusted rules (the system's edition, the right clocks), whatever lies there.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { startXSession } = require('./support/x_session');
const { startDriver } = require('./support/webdriver');
const { withSession, settle } = require('./support/fixtures');

const otherUser = 65534;
const asRoot = process.getuid() === 0;
const system = fs.readFileSync('/usr/share/zoneinfo/tzdata.zi', 'utf8').split('\n')[0].split(' ').pop();

// The check the converter writes beside its file: the byte count and the 64-bit FNV-1a digest.
function checkOf(bytes) {
  let hash = 0xcbf29ce484222325n;
  for (const byte of bytes) hash = BigInt.asUintN(64, (hash ^ BigInt(byte)) * 0x100000001b3n);
  return `${bytes.length} ${hash.toString(16).padStart(16, '0')}\n`;
}

// A resource ICU opens, with an edition newer than any and no zones: every clock would be wrong.
function minimalRules(scratch) {
  fs.mkdirSync(scratch, { recursive: true });
  fs.writeFileSync(path.join(scratch, 'zoneinfo64.txt'), 'zoneinfo64:table(nofallback) { TZVersion { "2099a" } }\n');
  execFileSync('genrb', ['-q', '-d', scratch, path.join(scratch, 'zoneinfo64.txt')]);
  return fs.readFileSync(path.join(scratch, 'zoneinfo64.res'));
}

// [case, what it plants in the cache's own folder]
const cases = [
  ['a minimal file the converter never checked', (own, minimal) => {
    fs.mkdirSync(path.join(own, 'icu'), { recursive: true });
    fs.writeFileSync(path.join(own, 'icu/zoneinfo64.res'), minimal);
  }],
  ['a truncated file beside the check of the whole', (own, minimal) => {
    fs.mkdirSync(path.join(own, 'icu'), { recursive: true });
    fs.writeFileSync(path.join(own, 'icu/zoneinfo64.res'), minimal.subarray(0, minimal.length >> 1));
    fs.writeFileSync(path.join(own, 'icu/zoneinfo64.check'), checkOf(minimal));
  }],
  ['another user\'s file, checked', (own, minimal) => {
    fs.mkdirSync(path.join(own, 'icu'), { recursive: true });
    fs.writeFileSync(path.join(own, 'icu/zoneinfo64.res'), minimal);
    fs.writeFileSync(path.join(own, 'icu/zoneinfo64.check'), checkOf(minimal));
    fs.chownSync(path.join(own, 'icu/zoneinfo64.res'), otherUser, otherUser);
  }, !asRoot && 'needs root to act as another user'],
  ['the icu folder a link to checked rules elsewhere', (own, minimal, elsewhere) => {
    fs.mkdirSync(own, { recursive: true });
    fs.mkdirSync(elsewhere, { recursive: true });
    fs.writeFileSync(path.join(elsewhere, 'zoneinfo64.res'), minimal);
    fs.writeFileSync(path.join(elsewhere, 'zoneinfo64.check'), checkOf(minimal));
    fs.symlinkSync(elsewhere, path.join(own, 'icu'));
  }],
];

for (const [name, plant, skip] of cases) {
  test(`with ${name} in the cache the window runs on trusted rules`, { skip }, async () => {
    const xs = await startXSession();
    let driver;
    try {
      const minimal = minimalRules(path.join(xs.home, 'scratch'));
      plant(path.join(xs.env.XDG_CACHE_HOME, 'org.horalo.horalo'), minimal, path.join(xs.home, 'elsewhere'));
      driver = await startDriver(xs.env);
      await withSession({ driver }, async (page) => {
        assert.deepEqual(await settle(page, 'window.skiff.invoke("zone_rules_edition")'), { ok: true, value: system });
        // 1 July 2026 00:00 UTC: 09:00 in Tokyo, 03:00 in Moscow.
        const clocks = await page.execute(`return ['Asia/Tokyo', 'Europe/Moscow'].map((timeZone) =>
          new Intl.DateTimeFormat('en-GB', { timeZone, hour: '2-digit', minute: '2-digit' }).format(Date.UTC(2026, 6, 1)))`);
        assert.deepEqual(clocks, ['09:00', '03:00']);
      });
    } finally {
      driver?.stop();
      await xs.stop();
    }
  });
}
