// The zone board inside the real window: WebKit's own zone list and zone rules, the machine's
// zone, pins and labels across restarts, and the clipboard.
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const { waitFor } = require('./support/x_session');
const { useDesktop, withSession } = require('./support/fixtures');

const desktop = useDesktop(test, { TZ: 'America/Argentina/Buenos_Aires' });

function pointerOn(element, button) {
  return [{
    type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
      { type: 'pointerMove', origin: { 'element-6066-11e4-a52e-4f735466cecf': element }, x: 0, y: 0 },
      { type: 'pointerDown', button }, { type: 'pointerUp', button },
    ],
  }];
}

const rowSelector = (zone) => `.tz-row[data-id="${zone}"]`;

test('the list holds every zone WebKit knows and the header names the machine zone', async () => {
  await withSession(desktop, async (page) => {
    const seen = await page.execute(`return {
      rows: document.querySelectorAll('.tz-row').length,
      zones: Intl.supportedValuesOf('timeZone').length,
      label: document.getElementById('local-name').textContent,
      calcutta: Intl.supportedValuesOf('timeZone').includes('Asia/Calcutta'),
    }`);
    assert.equal(seen.rows, seen.zones);
    assert.ok(seen.zones >= 450, `only ${seen.zones} zones`);
    assert.equal(seen.label, 'Buenos Aires');
    assert.equal(seen.calcutta, true, 'the engine keeps its own canonical names');
  });
});

test('zones whose rules changed since the engine was built show the system tz database time', async () => {
  const cases = [
    ['Asia/Almaty', '2025-07-15T22:36:00Z'],
    ['Africa/Cairo', '2025-07-15T12:00:00Z'],
    ['America/Mexico_City', '2025-07-15T12:00:00Z'],
    ['Pacific/Fiji', '2025-12-15T12:00:00Z'],
    ['America/Asuncion', '2025-07-15T12:00:00Z'],
  ];
  await withSession(desktop, async (page) => {
    for (const [zone, instant] of cases) {
      const shown = await page.execute(`return new Intl.DateTimeFormat('en-GB', {
        timeZone: arguments[0], hour: '2-digit', minute: '2-digit', hourCycle: 'h23',
      }).format(new Date(arguments[1]))`, zone, instant);
      const epoch = Math.floor(Date.parse(instant) / 1000);
      const oracle = execFileSync('date', ['-d', `@${epoch}`, '+%H:%M'], { env: { ...process.env, TZ: zone } })
        .toString().trim();
      assert.equal(shown, oracle, `${zone} at ${instant}`);
    }
  });
});

test('pins and labels made with the mouse are there after the program restarts', async () => {
  const zone = 'Asia/Tokyo';
  await withSession(desktop, async (page) => {
    await page.sendKeys(await page.find('#search-input'), 'tokyo');
    await page.click(await page.find(`${rowSelector(zone)} .pin-action`));
    await page.actions(pointerOn(await page.find(`${rowSelector(zone)} .tz-city`), 2));
    await page.click(await page.find('#cm-rename'));
    const input = await page.find('#rename-input');
    await page.execute('document.getElementById("rename-input").value = ""');
    await page.sendKeys(input, 'home office\uE007');
    const shown = await page.execute(`return document.querySelector('.tz-row').dataset.id + '|' +
      document.querySelector('.tz-row .tz-city').textContent`);
    assert.equal(shown, `${zone}|home office`);
  });
  await withSession(desktop, async (page) => {
    const after = await page.execute(`return {
      first: document.querySelector('.tz-row').dataset.id,
      pinned: document.querySelector('.tz-row').classList.contains('pinned'),
      city: document.querySelector('.tz-row .tz-city').textContent,
      stored: [localStorage.getItem('velto-pinned'), localStorage.getItem('velto-labels')],
    }`);
    assert.deepEqual(after, {
      first: zone, pinned: true, city: 'home office',
      stored: [JSON.stringify([zone]), JSON.stringify({ [zone]: 'home office' })],
    });
  });
});

test('Copy Time puts the comparison on the system clipboard', async () => {
  await withSession(desktop, async (page) => {
    await page.sendKeys(await page.find('#search-input'), 'london');
    await page.actions(pointerOn(await page.find(`${rowSelector('Europe/London')} .tz-city`), 2));
    await page.click(await page.find('#cm-copy'));
    const copied = await waitFor(() => {
      try {
        return execFileSync('xclip', ['-o', '-selection', 'clipboard'], { env: desktop.xs.env, timeout: 2000 })
          .toString();
      } catch { return undefined; }
    }, 5000, 'text on the clipboard');
    const match = /^Buenos Aires: (\d\d:\d\d) - London: (\d\d:\d\d)$/.exec(copied);
    assert.ok(match, copied);
    const now = (zone) => execFileSync('date', ['+%H:%M'], { env: { ...process.env, TZ: zone } })
      .toString().trim();
    const minutes = (t) => Number(t.slice(0, 2)) * 60 + Number(t.slice(3));
    const near = (a, b) => [0, 1, 1439].includes((minutes(a) - minutes(b) + 1440) % 1440);
    assert.ok(near(now('America/Argentina/Buenos_Aires'), match[1]), copied);
    assert.ok(near(now('Europe/London'), match[2]), copied);
  });
});

// The zone's next change in the week after `fromMs`, read minute by minute from the system tz
// database, and the hint it calls for; null when the offset holds all week.
function oracleHint(zone, fromMs) {
  const start = Math.floor(fromMs / 60000) * 60;
  const instants = Array.from({ length: 7 * 1440 + 1 }, (_, i) => `@${start + i * 60}`).join('\n');
  const offsets = execFileSync('date', ['-f', '-', '+%z'], { input: instants, env: { TZ: zone, LC_ALL: 'C' } })
    .toString().trim().split('\n')
    .map((z) => (z[0] === '-' ? -1 : 1) * (Number(z.slice(1, 3)) * 60 + Number(z.slice(3, 5))));
  const at = offsets.findIndex((offset) => offset !== offsets[0]);
  if (at < 0) return null;
  const [before, after] = [offsets[0], offsets[at]];
  const moved = Math.abs(after - before);
  const amount = [moved >= 60 ? `${Math.floor(moved / 60)} h` : '', moved % 60 ? `${moved % 60} min` : '']
    .filter(Boolean).join(' ');
  const wall = execFileSync('date', ['-u', '-d', `@${start + at * 60 + before * 60}`, '+%a %-d %b, %H:%M'],
    { env: { LC_ALL: 'C' } }).toString().trim();
  return `Clocks go ${after > before ? 'forward' : 'back'} ${amount} on ${wall}`;
}

test('rows near a clock change name it as the system tz database has it', async () => {
  // Greenland's and Paraguay's rules changed after WebKit's own zone data was made.
  const cases = [
    ['Europe/Berlin', '2027-03-25T12:00:00Z'],
    ['America/Nuuk', '2025-03-27T12:00:00Z'],
    ['America/Asuncion', '2025-03-20T12:00:00Z'],
  ];
  await withSession(desktop, async (page) => {
    for (let i = 0; !(await page.execute('return boardForTests.loaded().clockChanges')); i++) {
      assert.ok(i < 200, 'the hints never loaded');
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    for (const [name, instant] of cases) {
      const zone = await page.execute(`return arguments[0].find((z) => boardForTests.zones().includes(z))`,
        name === 'America/Nuuk' ? [name, 'America/Godthab'] : [name]);
      assert.ok(zone, `${name} is listed`);
      const row = await page.execute(`const row = document.querySelector('.tz-row[data-id="' + arguments[0] + '"]');
        row.scrollIntoView({ block: 'center' });
        return row.id`, zone);
      for (let i = 0; !(await page.execute('return boardForTests.visibleZones().includes(arguments[0])', zone)); i++) {
        assert.ok(i < 200, `${zone} never came into view`);
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      const shown = await page.execute(`boardForTests.setBaseTime(arguments[0]);
        const mark = document.querySelector('#' + arguments[1] + ' .change-mark');
        const text = document.querySelector('#' + arguments[1] + ' .change-text');
        return mark && { name: mark.getAttribute('aria-label'), title: mark.title, text: text.textContent };`,
      instant, row);
      const expected = oracleHint(name, Date.parse(instant));
      assert.deepEqual(shown, expected && { name: expected, title: expected, text: expected }, `${zone} at ${instant}`);
    }
  });
});

test('rows name their zone as the system tz database has it at the instant shown, long names only where they agree', async () => {
  // [zone, instant, the long name expected beside the offset: null for none]
  const cases = [
    ['America/Vancouver', '2026-07-15T12:00:00Z', 'Pacific Daylight Time'],
    ['America/Vancouver', '2027-01-15T12:00:00Z', null],
    ['America/Edmonton', '2027-01-15T12:00:00Z', null],
    ['America/Winnipeg', '2026-07-15T12:00:00Z', 'Central Daylight Time'],
    ['America/Chihuahua', '2026-07-15T12:00:00Z', null],
    ['America/Ciudad_Juarez', '2026-07-15T12:00:00Z', null],
    ['America/Coyhaique', '2026-07-15T12:00:00Z', null],
    ['Europe/Moscow', '2010-07-15T12:00:00Z', 'Moscow Summer Time'],
    ['Europe/London', '2026-07-15T12:00:00Z', 'British Summer Time'],
    ['Asia/Calcutta', '2016-01-15T12:00:00Z', 'India Standard Time'],
    ['Australia/Sydney', '2027-07-15T12:00:00Z', 'Australian Eastern Standard Time'],
  ];
  const oracle = (zone, instant, format) => execFileSync('date', ['-d', `@${Math.floor(Date.parse(instant) / 1000)}`, `+${format}`],
    { env: { ...process.env, TZ: zone === 'Asia/Calcutta' ? 'Asia/Kolkata' : zone } }).toString().trim();
  const offsetText = (z) => {
    const minutes = Number(z.slice(1, 3)) * 60 + Number(z.slice(3, 5));
    return `UTC${z[0] === '-' && minutes ? '-' : '+'}${Math.floor(minutes / 60)}${minutes % 60 ? ':' + String(minutes % 60).padStart(2, '0') : ''}`;
  };
  await withSession(desktop, async (page) => {
    for (const [zone, instant, longName] of cases) {
      assert.ok(await page.execute('return boardForTests.zones().includes(arguments[0])', zone), `${zone} is a row`);
      await page.execute(`document.querySelector('.tz-row[data-id="' + arguments[0] + '"]').scrollIntoView({ block: 'center' });
        boardForTests.setBaseTime(arguments[1])`, zone, Date.parse(instant));
      const named = oracle(zone, instant, '%Z');
      const offset = offsetText(oracle(zone, instant, '%z'));
      const expected = { note: /^[A-Za-z]+$/.test(named) ? named : offset, title: longName ? `${longName} · ${offset}` : offset };
      let shown = null;
      for (let i = 0; i < 200; i++) {
        shown = await page.execute(`const row = document.querySelector('.tz-row[data-id="' + arguments[0] + '"]');
          return { note: row.querySelector('.tz-name-row .tz-note')?.textContent ?? '', title: row.title }`, zone);
        if (shown.note === expected.note && shown.title === expected.title) break;
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      assert.deepEqual(shown, expected, `${zone} at ${instant}`);
    }
  });
});
