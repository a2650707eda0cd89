import { test, expect } from '@playwright/test';
import { openBoard, listedZone, rowId, showRow, nextFrames, popOut, tzDate, tzOffsetMinutes } from './helpers.mjs';

const WINTER = Date.parse('2024-01-15T12:00:00Z');
const SUMMER = Date.parse('2024-07-15T12:00:00Z');

// What a row says of its zone: the small note on its region line and its hover text.
async function zoneNote(page, tz) {
  await showRow(page, tz);
  const row = page.locator('#' + rowId(tz));
  return {
    note: await row.locator('.tz-name-row .tz-note').textContent(),
    hover: await row.getAttribute('title'),
  };
}

test.describe('a row says which zone it is on at the instant shown', () => {
  // [zone spellings, instant, region-line note, hover text]
  const cases = [
    [['Asia/Kolkata', 'Asia/Calcutta'], WINTER, 'IST', 'India Standard Time · UTC+5:30'],
    [['Europe/Paris'], WINTER, 'CET', 'Central European Standard Time · UTC+1'],
    [['Europe/Paris'], SUMMER, 'CEST', 'Central European Summer Time · UTC+2'],
    [['America/Los_Angeles'], WINTER, 'PST', 'Pacific Standard Time · UTC-8'],
    [['America/Los_Angeles'], SUMMER, 'PDT', 'Pacific Daylight Time · UTC-7'],
    [['Asia/Tokyo'], SUMMER, 'JST', 'Japan Standard Time · UTC+9'],
    [['Asia/Kathmandu', 'Asia/Katmandu'], WINTER, 'UTC+5:45', 'Nepal Time · UTC+5:45'],
    [['America/St_Johns'], SUMMER, 'NDT', 'Newfoundland Daylight Time · UTC-2:30'],
  ];
  for (const [spellings, at, note, hover] of cases) {
    test(`${spellings[0]} at ${new Date(at).toISOString()}`, async ({ page }) => {
      await openBoard(page, { at });
      const tz = await listedZone(page, ...spellings);
      await expect.poll(() => zoneNote(page, tz)).toEqual({ note, hover });
      await expect(page.locator('#' + rowId(tz)), 'the hover text is the row\'s accessible description')
        .toHaveAccessibleDescription(hover);
    });
  }
});

test('summer and standard forms follow a scrub across the change of the clocks', async ({ page }) => {
  // 00:30 London time on the night its clocks go forward at 01:00.
  await openBoard(page, { at: Date.parse('2024-03-31T00:30:00Z') });
  await expect(page.locator('#reference-zone')).toHaveText('GMT · Greenwich Mean Time · UTC+0');
  await expect.poll(() => zoneNote(page, 'Europe/Berlin')).toEqual({ note: 'CET', hover: 'Central European Standard Time · UTC+1' });

  await page.locator('#drag-area').focus();
  await page.keyboard.press('Shift+ArrowRight');
  await nextFrames(page);
  await expect(page.locator('#main-time')).toHaveText('02:00');
  await expect(page.locator('#reference-zone')).toHaveText('BST · British Summer Time · UTC+1');
  await expect.poll(() => zoneNote(page, 'Europe/Berlin')).toEqual({ note: 'CEST', hover: 'Central European Summer Time · UTC+2' });
});

test.describe('the header names the reference zone under its label', () => {
  // [machine zone, instant, line under the reference label]
  const cases = [
    ['Asia/Kolkata', WINTER, 'IST · India Standard Time · UTC+5:30'],
    ['America/New_York', SUMMER, 'EDT · Eastern Daylight Time · UTC-4'],
    ['Asia/Kathmandu', WINTER, 'Nepal Time · UTC+5:45'],
    ['UTC', WINTER, 'UTC · Coordinated Universal Time · UTC+0'],
  ];
  for (const [zone, at, line] of cases) {
    test.describe(zone, () => {
      test.use({ timezoneId: zone });
      test(`at ${new Date(at).toISOString()}`, async ({ page }) => {
        await openBoard(page, { at });
        await expect(page.locator('#reference-zone')).toHaveText(line);
      });
    });
  }
});

test('a floating window shows its zone\'s abbreviation and follows the base time', async ({ page }) => {
  await openBoard(page, { at: WINTER });
  await popOut(page, 'America/Los_Angeles');
  const win = page.locator('.floating-window', { has: page.locator('.fw-city-name', { hasText: 'Los Angeles' }) });
  await expect(win.locator('.fw-zone-val')).toHaveText('PST');
  await page.evaluate((at) => boardForTests.setBaseTime(at), SUMMER);
  await expect(win.locator('.fw-zone-val')).toHaveText('PDT');
});

test('each row\'s abbreviation is the one the tz database has in force at the instant shown', async ({ page }) => {
  const at = (text) => Date.parse(text + 'T12:00:00Z');
  // [zone, instant]: changes of name at one offset (Vancouver's MST at UTC-7, Moscow's MSK at +4),
  // summer forms, numeric forms and half hours, in the four years the board is asked about most.
  const cases = [
    ['America/Vancouver', at('2026-07-15')], ['America/Vancouver', at('2016-01-15')], ['America/Vancouver', at('2027-01-15')],
    ['America/Edmonton', at('2026-07-15')], ['America/Winnipeg', at('2026-07-15')], ['America/New_York', at('2027-07-15')],
    ['America/Sao_Paulo', at('2016-01-15')], ['America/St_Johns', at('2010-07-15')], ['Europe/Moscow', at('2010-07-15')],
    ['Europe/Moscow', at('2012-07-15')], ['Europe/London', at('2026-07-15')], ['Europe/Dublin', at('2027-01-15')],
    ['Europe/Istanbul', at('2010-07-15')], ['Asia/Kolkata', at('2016-01-15')], ['Asia/Jerusalem', at('2026-07-15')],
    ['Asia/Pyongyang', at('2016-07-15')], ['Asia/Almaty', at('2026-07-15')], ['Australia/Sydney', at('2027-07-15')],
    ['Australia/Lord_Howe', at('2026-01-15')], ['Pacific/Auckland', at('2016-01-15')], ['Pacific/Apia', at('2010-07-15')],
  ];
  await openBoard(page, { at: cases[0][1] });
  for (const [zone, instant] of cases) {
    const tz = await listedZone(page, zone, ...(zone === 'Asia/Kolkata' ? ['Asia/Calcutta'] : []));
    await page.evaluate((ms) => boardForTests.setBaseTime(ms), instant);
    const engine = await page.evaluate(([zone, ms]) => {
      const wall = new Intl.DateTimeFormat('en-GB', { timeZone: zone, timeZoneName: 'longOffset' }).format(ms);
      const [, sign = '+', hours = '0', minutes = '0'] = /GMT(?:([+-])(\d\d):(\d\d))?/.exec(wall.replace('\u2212', '-'));
      return (sign === '-' ? -1 : 1) * (Number(hours) * 60 + Number(minutes));
    }, [tz, instant]);
    const minutes = tzOffsetMinutes(zone, instant);
    const size = Math.abs(engine);
    const offsetText = `UTC${engine < 0 ? '-' : '+'}${Math.floor(size / 60)}${size % 60 ? ':' + String(size % 60).padStart(2, '0') : ''}`;
    const named = tzDate(zone, instant, '%Z');
    // Where the browser's own zone rules are older than the system's, the offset it reads is not
    // the database's: no abbreviation of the database may stand beside it.
    const expected = engine === minutes && /^[A-Za-z]+$/.test(named) ? named : offsetText;
    await expect.poll(async () => (await zoneNote(page, tz)).note, `${tz} at ${new Date(instant).toISOString()}`).toBe(expected);
  }
});
