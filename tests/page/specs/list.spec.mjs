import { readFileSync } from 'node:fs';
import { test, expect } from '@playwright/test';
import { openBoard, listedZone, showRow, readRow, rowId, tzDate, tzOffsetMinutes } from './helpers.mjs';

// Each zone under the spellings engines use for it (old ICU names in Chromium, current ones elsewhere).
const SPREAD = [
  ['Asia/Kolkata', 'Asia/Calcutta'],
  ['Asia/Kathmandu', 'Asia/Katmandu'],
  ['America/St_Johns'],
  ['Pacific/Tongatapu'],
  ['Pacific/Kiritimati'],
  ['Australia/Lord_Howe'],
  ['Pacific/Chatham'],
  ['Pacific/Marquesas'],
  ['America/New_York'],
  ['Pacific/Honolulu'],
  ['Europe/London'],
  ['America/Argentina/Buenos_Aires', 'America/Buenos_Aires'],
];

test.describe('document', () => {
  test.use({ javaScriptEnabled: false });

  test('arrives with its head in order and the header, list and overlays in their initial state', async ({ page }) => {
    await page.goto('/');
    const head = await page.evaluate(() => [...document.head.children].map((el) =>
      [el.tagName.toLowerCase(), el.getAttribute('charset') || el.getAttribute('name') || el.getAttribute('rel') || '',
        el.getAttribute('content') || el.getAttribute('href') || el.getAttribute('media') || el.textContent.slice(0, 10)]));
    expect(head.map(([tag, name]) => `${tag}:${name}`)).toEqual([
      'meta:UTF-8', 'meta:viewport', 'meta:apple-mobile-web-app-capable', 'link:apple-touch-icon',
      'meta:apple-mobile-web-app-status-bar-style', 'meta:theme-color', 'meta:theme-color', 'link:icon',
      'title:', 'script:', 'style:',
    ]);
    expect(head[1][2]).toBe('width=device-width, initial-scale=1.0, maximum-scale=1.0, user-scalable=no, viewport-fit=cover');
    expect(await page.title()).toBe('Horalo');
    expect(await page.evaluate(() => document.documentElement.lang)).toBe('en');

    await expect(page.locator('#local-name')).toHaveText('DETECTING...');
    await expect(page.locator('#main-time')).toHaveText('00:00');
    await expect(page.locator('#main-date')).toHaveText('—');
    await expect(page.locator('#tz-list')).toBeEmpty();
    for (const id of ['no-results-state', 'custom-cm', 'rename-overlay']) await expect(page.locator(`#${id}`)).toBeHidden();
    await expect(page.locator('#cm-pin-text')).toHaveText('Pin / Unpin');
    await expect(page.locator('#rename-input')).toHaveAttribute('maxlength', '24');
    const ids = await page.evaluate(() => [...document.querySelectorAll('[id]')].map((el) => el.id));
    expect(new Set(ids).size).toBe(ids.length);
  });
});

test.describe('zone rows against the system tz database', () => {
  const instants = [
    ['a Friday evening in January', Date.parse('2024-01-12T21:30:00Z')],
    ['a Saturday morning in July', Date.parse('2024-07-06T04:10:00Z')],
  ];
  for (const [when, at] of instants) {
    test(`time, date, weekend tag, icon and offset on ${when}`, async ({ page }) => {
      await openBoard(page, { at });
      const reference = await page.evaluate(() => boardForTests.referenceZone());
      for (const names of SPREAD) {
        const tz = await listedZone(page, ...names);
        const row = await showRow(page, tz);
        const hour = Number(tzDate(tz, at, '%H'));
        const weekday = tzDate(tz, at, '%a').toUpperCase();
        const minutes = tzOffsetMinutes(tz, at) - tzOffsetMinutes(reference, at);
        const size = Math.abs(minutes);
        const expected = {
          time: tzDate(tz, at, '%H:%M'),
          day: ['SAT', 'SUN'].includes(weekday) ? weekday : '',
          icon: hour >= 6 && hour < 18 ? 'sun' : 'moon',
          offset: minutes === 0 ? '' : `${minutes > 0 ? '+' : '-'}${Math.floor(size / 60)}${size % 60 ? `:${size % 60}` : ''}h`,
        };
        expect({ time: row.time, day: row.day, icon: row.icon, offset: row.offset }, tz).toEqual(expected);
        const [weekdayName, dayOfMonth, month] = tzDate(tz, at, '%A %-d %b').split(' ');
        expect(row.date, tz).toMatch(new RegExp(`^${weekdayName},? ${dayOfMonth} ${month}$`));
      }
    });
  }
});

test.describe('offset from the reference zone in hours, and minutes where there are any', () => {
  const midJanuary = Date.parse('2024-01-15T12:00:00Z');
  const midJuly = Date.parse('2024-07-15T12:00:00Z');
  // Samoa's American side is a day behind and Kiritimati a day ahead: their wall clocks stand two
  // dates apart, here across the end of January.
  const endOfJanuary = Date.parse('2024-01-31T10:30:00Z');
  const tables = [
    ['UTC', midJanuary, [
      [['Asia/Kolkata', 'Asia/Calcutta'], '+5:30h'],
      [['America/St_Johns'], '-3:30h'],
      [['Asia/Kathmandu', 'Asia/Katmandu'], '+5:45h'],
      [['Pacific/Marquesas'], '-9:30h'],
      [['Pacific/Chatham'], '+13:45h'],
      [['Australia/Adelaide'], '+10:30h'],
      [['Pacific/Kiritimati'], '+14h'],
      [['Asia/Tokyo'], '+9h'],
      [['Africa/Abidjan'], ''],
    ]],
    ['Europe/London', midJuly, [
      [['Asia/Kolkata', 'Asia/Calcutta'], '+4:30h'],
      [['America/St_Johns'], '-3:30h'],
      [['Pacific/Chatham'], '+11:45h'],
      [['Australia/Adelaide'], '+8:30h'],
      [['Asia/Tokyo'], '+8h'],
      [['Africa/Abidjan'], '-1h'],
    ]],
    ['Asia/Kolkata', midJanuary, [
      [['Asia/Karachi'], '-0:30h'],
      [['Asia/Kathmandu', 'Asia/Katmandu'], '+0:15h'],
      [['Asia/Dhaka'], '+0:30h'],
      [['Asia/Tokyo'], '+3:30h'],
      [['Africa/Abidjan'], '-5:30h'],
      [['Asia/Kolkata', 'Asia/Calcutta'], ''],
    ]],
    ['Pacific/Pago_Pago', endOfJanuary, [
      [['Pacific/Kiritimati'], '+25h'],
      [['Pacific/Tongatapu'], '+24h'],
      [['Pacific/Honolulu'], '+1h'],
    ]],
    ['Pacific/Kiritimati', endOfJanuary, [
      [['Pacific/Pago_Pago'], '-25h'],
      [['Pacific/Niue'], '-25h'],
      [['Europe/London'], '-14h'],
    ]],
  ];
  for (const [reference, at, cases] of tables) {
    test.describe(`from ${reference}`, () => {
      test.use({ timezoneId: reference });
      test('offsets', async ({ page }) => {
        await openBoard(page, { at });
        for (const [names, offset] of cases) {
          const tz = await listedZone(page, ...names);
          expect((await showRow(page, tz)).offset, tz).toBe(offset);
        }
      });
    });
  }

  test.describe('from a zone about to change its clocks', () => {
    test.use({ timezoneId: 'America/New_York' });
    test('is the difference of the two wall clocks, whatever the machine zone does between them', async ({ page }) => {
      // 01:30 in New York and 06:30 in London, half an hour before New York springs forward:
      // reading both clocks back as New York times would put the jump between them and give +4h.
      const at = Date.parse('2024-03-10T06:30:00Z');
      await openBoard(page, { at });
      const london = tzOffsetMinutes('Europe/London', at) - tzOffsetMinutes('America/New_York', at);
      expect(london).toBe(300);
      expect((await showRow(page, 'Europe/London')).offset).toBe('+5h');
    });
  });

  test('follows daylight-saving time at the base time, not at the present', async ({ page }) => {
    // Lord Howe is +11 in January and +10:30 in July; London is +0 then +1.
    await openBoard(page, { at: Date.parse('2024-07-01T12:00:00Z') });
    expect((await showRow(page, 'Australia/Lord_Howe')).offset).toBe('+9:30h');
  });
});

test('day and night icon changes at 06:00 and 18:00, and midnight reads 00:00', async ({ page }) => {
  // In January London keeps UTC, so Abidjan's row and the header read the same clock.
  const cases = [
    ['2024-01-15T05:59:59Z', '05:59', 'moon'],
    ['2024-01-15T06:00:00Z', '06:00', 'sun'],
    ['2024-01-15T17:59:59Z', '17:59', 'sun'],
    ['2024-01-15T18:00:00Z', '18:00', 'moon'],
    ['2024-01-15T00:00:30Z', '00:00', 'moon'],
  ];
  await openBoard(page, { at: Date.parse(cases[0][0]) });
  await showRow(page, 'Africa/Abidjan');
  for (const [instant, time, icon] of cases) {
    await page.evaluate((t) => boardForTests.setBaseTime(t), Date.parse(instant));
    const row = await readRow(page, 'Africa/Abidjan');
    expect({ time: row.time, icon: row.icon }, instant).toEqual({ time, icon });
    await expect(page.locator('#main-time')).toHaveText(time);
  }
});

test('a row that has never been in view keeps its placeholders', async ({ page }) => {
  await openBoard(page, { at: Date.parse('2024-01-15T12:00:00Z') });
  const last = await page.evaluate(() => document.querySelector('#tz-list').lastElementChild.dataset.id);
  expect(await readRow(page, last)).toMatchObject({ time: '--:--', date: '—', day: '', offset: '', icon: '' });
});

test('rows are sorted by the last segment of the identifier they go by today, each zone once', async ({ page }) => {
  await openBoard(page, { at: Date.parse('2024-01-15T12:00:00Z') });
  const { listed, shown } = await page.evaluate(() => ({
    listed: Intl.supportedValuesOf('timeZone'),
    shown: [...document.querySelectorAll('.tz-row')].map((row) => row.dataset.id),
  }));
  const collator = new Intl.Collator('en');
  // Today's name from the system tz database: a listed zone that is a link to an unlisted one.
  const links = new Map(readFileSync('/usr/share/zoneinfo/tzdata.zi', 'utf8').split('\n')
    .filter((line) => line.startsWith('L ')).map((line) => line.split(' ').slice(1).reverse()));
  const today = (tz) => (links.has(tz) && !listed.includes(links.get(tz)) ? links.get(tz) : tz);
  const segment = (tz) => today(tz).split('/').pop();
  const expected = [...listed].sort((a, b) => collator.compare(segment(a), segment(b)));
  expect(shown).toEqual(expected);
  expect(shown[0]).toBe('Africa/Abidjan');
});

test('names come from the identifier: region from its first segment, city from its last', async ({ page }) => {
  // Another engine lists zones without a slash; the fixture adds one to this engine's list.
  await openBoard(page, {
    at: Date.parse('2024-01-15T12:00:00Z'),
    init: () => {
      const original = Intl.supportedValuesOf;
      Intl.supportedValuesOf = (key) => (key === 'timeZone' ? [...original(key), 'UTC'] : original(key));
    },
  });
  const threeSegments = await listedZone(page, 'America/Argentina/Buenos_Aires', 'America/Argentina/Salta');
  const cases = [
    ['UTC', '', 'UTC', 'tz-UTC'],
    [threeSegments, 'America', threeSegments.split('/')[2].replaceAll('_', ' '), rowId(threeSegments)],
    ['America/Port_of_Spain', 'America', 'Port of Spain', 'tz-America-Port_of_Spain'],
  ];
  for (const [tz, region, city, id] of cases) {
    await expect(page.locator(`#${id}`)).toHaveAttribute('data-id', tz);
    expect(await readRow(page, tz), tz).toMatchObject({ region, city });
  }
  expect((await showRow(page, 'UTC')).time).toBe('12:00');
});

test.describe('reference label', () => {
  for (const [zone, label] of [['America/Port_of_Spain', 'Port of Spain'], ['UTC', 'UTC']]) {
    test.describe(zone, () => {
      test.use({ timezoneId: zone });
      test(`shows "${label}" in capitals`, async ({ page }) => {
        await openBoard(page, { at: Date.parse('2024-01-15T12:00:00Z') });
        await expect(page.locator('#local-name')).toHaveText(label);
        await expect(page.locator('#local-name')).toHaveCSS('text-transform', 'uppercase');
      });
    });
  }
});

test('both font files load and the dark scheme recolours at once', async ({ page }) => {
  await openBoard(page, { at: Date.parse('2024-01-15T12:00:00Z') });
  const faces = await page.evaluate(async () => {
    await document.fonts.ready;
    return [...document.fonts].map((face) => `${face.weight}:${face.status}`).sort();
  });
  expect(faces).toEqual(['200:loaded', '400:loaded']);

  await page.evaluate(() => { window.sameDocument = true; });
  const colours = () => page.evaluate(() => {
    const style = (el) => getComputedStyle(el);
    const row = document.querySelector('.tz-row');
    return [style(document.body).backgroundColor, style(document.body).color, style(row).borderBottomColor,
      style(document.querySelector('.tz-name')).color];
  });
  await page.emulateMedia({ colorScheme: 'dark' });
  expect(await colours()).toEqual(['rgb(18, 18, 18)', 'rgb(255, 255, 255)', 'rgb(34, 34, 34)', 'rgb(170, 170, 170)']);
  await page.emulateMedia({ colorScheme: 'light' });
  expect(await colours()).toEqual(['rgb(255, 255, 255)', 'rgb(18, 18, 18)', 'rgb(238, 238, 238)', 'rgb(115, 115, 115)']);
  expect(await page.evaluate(() => window.sameDocument)).toBe(true);
});

test.describe('the page shows its list without the fonts', () => {
  const answers = [['when they fail to load', (route) => route.abort()], ['when they never arrive', () => {}]];
  for (const [when, answer] of answers) {
    test(when, async ({ page }) => {
      await page.route('**/*.woff2', answer);
      // Fonts that never arrive hold back the window's load event for good.
      await page.goto('/', { waitUntil: 'domcontentloaded' });
      await expect(page.locator('.tz-row').first()).toBeVisible();
      await expect(page.locator('#main-time')).not.toHaveText('00:00');
    });
  }
});

test('the formatter cache holds one formatter for any zone, whatever the board shows', async ({ page }) => {
  await openBoard(page, { at: Date.parse('2024-03-30T23:30:00Z') });
  const perZone = await page.evaluate(() => {
    // Every row refreshed, hour by hour across a day and a daylight-saving change.
    for (let hour = 0; hour < 24; hour++) {
      boardForTests.setBaseTime(boardForTests.baseTime() + 3600000);
      boardForTests.refreshEveryRow();
    }
    const counts = {};
    let unmatched = 0;
    const known = new Set([...boardForTests.zones(), boardForTests.referenceZone()]);
    for (const key of boardForTests.formatterKeys()) {
      const zone = key.slice(0, key.indexOf('-{'));
      if (known.has(zone)) counts[zone] = (counts[zone] || 0) + 1;
      else unmatched += 1;
    }
    return { zones: Object.keys(counts).length, most: Math.max(...Object.values(counts)), unmatched };
  });
  expect(perZone.unmatched).toBe(0);
  expect(perZone.zones).toBeGreaterThan(300);
  expect(perZone.most).toBe(1);
});
