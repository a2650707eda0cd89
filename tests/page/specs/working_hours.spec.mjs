import { test, expect } from '@playwright/test';
import {
  openBoard, showRow, tzDate, nextFrames, openMenu, rowId, stored, listedZone, collectPageErrors,
} from './helpers.mjs';

// Stored hours are minutes after midnight; an end past midnight runs on into the next day.
const SUN_THU = { start: 540, end: 1020, days: [0, 1, 2, 3, 4] };
const NIGHT_SHIFT = { start: 1320, end: 1800, days: [1, 2, 3, 4, 5] };

function statusOf(page, tz) {
  return page.locator(`#${rowId(tz)} .tz-status-note`);
}

async function showAt(page, at) {
  await page.evaluate((t) => boardForTests.setBaseTime(t), at);
}

async function openHoursFor(page, tz) {
  await openMenu(page, tz);
  await page.locator('#cm-hours').click();
  await nextFrames(page);
  await expect(page.locator('#hours-overlay')).toHaveClass(/active/);
}

async function pickDays(page, names) {
  for (const name of ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday', 'Sunday']) {
    await page.getByRole('checkbox', { name }).setChecked(names.includes(name));
  }
}

test('each pinned row says whether its zone is working, off work, asleep or on a day off', async ({ page }) => {
  const kolkata = await test.step('engine spelling', async () => {
    await openBoard(page, { at: Date.parse('2024-12-17T12:00:00Z') });
    return listedZone(page, 'Asia/Kolkata', 'Asia/Calcutta');
  });
  const pins = ['America/New_York', 'Asia/Tokyo', 'Europe/Berlin', 'Asia/Dubai', kolkata, 'Australia/Sydney'];
  await page.evaluate(([p, hours]) => {
    localStorage.setItem('velto-pinned', JSON.stringify(p));
    localStorage.setItem('velto-hours', JSON.stringify(hours));
  }, [pins, { 'Asia/Dubai': SUN_THU, 'Australia/Sydney': NIGHT_SHIFT }]);
  await page.reload();
  // [case, zone, instant, its wall clock by the tz database, the word]
  const cases = [
    ['inside hours', 'America/New_York', '2024-12-17T15:00:00Z', 'Tue 10:00', 'working'],
    ['the first minute', 'America/New_York', '2024-12-17T14:00:00Z', 'Tue 09:00', 'working'],
    ['before hours', 'America/New_York', '2024-12-17T13:30:00Z', 'Tue 08:30', 'off work'],
    ['the end is outside', 'America/New_York', '2024-12-17T22:00:00Z', 'Tue 17:00', 'off work'],
    ['the night', 'Asia/Tokyo', '2024-12-17T15:00:00Z', 'Wed 00:00', 'asleep'],
    ['early morning', 'Asia/Tokyo', '2024-12-17T21:59:00Z', 'Wed 06:59', 'asleep'],
    ['a Saturday', 'Europe/Berlin', '2024-12-14T11:00:00Z', 'Sat 12:00', 'day off'],
    ['a Saturday night', 'Europe/Berlin', '2024-12-14T23:00:00Z', 'Sun 00:00', 'asleep'],
    ['a Friday of a Sunday-Thursday week', 'Asia/Dubai', '2024-12-20T08:00:00Z', 'Fri 12:00', 'day off'],
    ['its Sunday', 'Asia/Dubai', '2024-12-22T08:00:00Z', 'Sun 12:00', 'working'],
    ['a half-hour zone before nine', kolkata, '2024-12-17T03:15:00Z', 'Tue 08:45', 'off work'],
    ['a half-hour zone at nine', kolkata, '2024-12-17T03:30:00Z', 'Tue 09:00', 'working'],
    ['a night shift before midnight', 'Australia/Sydney', '2024-12-17T12:30:00Z', 'Tue 23:30', 'working'],
    ['a night shift after midnight', 'Australia/Sydney', '2024-12-17T15:00:00Z', 'Wed 02:00', 'working'],
    ['Friday\'s shift into Saturday', 'Australia/Sydney', '2024-12-20T15:00:00Z', 'Sat 02:00', 'working'],
    ['no shift into Sunday', 'Australia/Sydney', '2024-12-21T15:00:00Z', 'Sun 02:00', 'asleep'],
    ['after the shift', 'Australia/Sydney', '2024-12-16T20:30:00Z', 'Tue 07:30', 'off work'],
  ];
  for (const [name, tz, iso, wall, word] of cases) {
    const at = Date.parse(iso);
    expect(tzDate(tz, at, '%a %H:%M'), `${name}: the case's wall clock`).toBe(wall);
    await showAt(page, at);
    await showRow(page, tz);
    await expect(statusOf(page, tz), `${name}: ${tz} at ${wall}`).toHaveText(word);
  }
  await expect(statusOf(page, 'Europe/London'), 'an unpinned row says nothing').toBeEmpty();
});

// Without hours of its own, a zone works its country's week: Sunday to Thursday in Riyadh and
// Jerusalem, Monday to Friday in Berlin (as before). Nothing is stored for it. An engine without
// week data (no Intl.Locale week info) gets the same weeks.
const engines = [
  ['with the engine\'s week data', null],
  ['in an engine without week data', () => {
    delete Intl.Locale.prototype.getWeekInfo;
    delete Intl.Locale.prototype.weekInfo;
  }],
];
for (const [engine, init] of engines) test(`a zone without hours of its own works its country's week, ${engine}`, async ({ page }) => {
  await openBoard(page, {
    at: Date.parse('2024-12-20T09:00:00Z'),
    storage: { 'velto-pinned': JSON.stringify(['Asia/Riyadh', 'Asia/Jerusalem', 'Europe/Berlin']) },
    init,
  });
  expect(await page.evaluate(() => 'getWeekInfo' in Intl.Locale.prototype || 'weekInfo' in Intl.Locale.prototype)).toBe(init === null);
  // [zone, instant, its wall clock by the tz database, the word]
  const cases = [
    ['Asia/Riyadh', '2024-12-20T09:00:00Z', 'Fri 12:00', 'day off'],
    ['Asia/Riyadh', '2024-12-21T09:00:00Z', 'Sat 12:00', 'day off'],
    ['Asia/Riyadh', '2024-12-22T09:00:00Z', 'Sun 12:00', 'working'],
    ['Asia/Riyadh', '2024-12-19T09:00:00Z', 'Thu 12:00', 'working'],
    ['Asia/Jerusalem', '2024-12-20T10:00:00Z', 'Fri 12:00', 'day off'],
    ['Asia/Jerusalem', '2024-12-22T10:00:00Z', 'Sun 12:00', 'working'],
    ['Asia/Jerusalem', '2024-12-23T10:00:00Z', 'Mon 12:00', 'working'],
    ['Europe/Berlin', '2024-12-20T11:00:00Z', 'Fri 12:00', 'working'],
    ['Europe/Berlin', '2024-12-22T11:00:00Z', 'Sun 12:00', 'day off'],
    ['Europe/Berlin', '2024-12-23T11:00:00Z', 'Mon 12:00', 'working'],
  ];
  for (const [tz, iso, wall, word] of cases) {
    const at = Date.parse(iso);
    expect(tzDate(tz, at, '%a %H:%M'), `${tz}: the case's wall clock`).toBe(wall);
    await showAt(page, at);
    await showRow(page, tz);
    await expect(statusOf(page, tz), `${tz} at ${wall}`).toHaveText(word);
  }
  // The dialog offers the country's week.
  await openHoursFor(page, 'Asia/Riyadh');
  for (const [day, checked] of [['Sunday', true], ['Thursday', true], ['Friday', false], ['Saturday', false]]) {
    expect(await page.getByRole('checkbox', { name: day }).isChecked(), `Riyadh: ${day}`).toBe(checked);
  }
  expect(await stored(page, 'velto-hours'), 'nothing is stored for a default week').toBeNull();
});

test('the status follows a typed time and the minute tick', async ({ page }) => {
  await openBoard(page, {
    at: Date.parse('2024-12-17T21:59:10Z'), storage: { 'velto-pinned': '["America/New_York"]' },
  });
  await expect(statusOf(page, 'America/New_York')).toHaveText('working');
  await page.clock.runFor(60000);
  await expect(statusOf(page, 'America/New_York'), 'at 17:00 in New York').toHaveText('off work');
  await page.locator('#main-time').click();
  await page.locator('#time-entry').fill('05:00');
  await page.locator('#time-entry').press('Enter');
  await nextFrames(page);
  await expect(statusOf(page, 'America/New_York'), 'at midnight in New York').toHaveText('asleep');
});

test('hours set in the dialog are stored, survive a reload and an unpin, and change the word', async ({ page }) => {
  await openBoard(page, {
    at: Date.parse('2024-12-20T08:00:00Z'), storage: { 'velto-pinned': '["Asia/Dubai"]' },
  });
  await openMenu(page, 'Europe/London');
  await expect(page.locator('#cm-hours'), 'only a pinned zone has hours').toBeHidden();
  await page.keyboard.press('Escape');

  await expect(statusOf(page, 'Asia/Dubai'), 'a Friday under the default week').toHaveText('working');
  await openHoursFor(page, 'Asia/Dubai');
  await expect(page.locator('#hours-start')).toBeFocused();
  expect(await page.locator('#hours-start').inputValue()).toBe('09:00');
  expect(await page.locator('#hours-end').inputValue()).toBe('17:00');
  await page.locator('#hours-start').fill('8:30');
  // Down steps the end back a quarter hour.
  await page.locator('#hours-end').press('ArrowDown');
  await pickDays(page, ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday']);
  await page.locator('#hours-save').click();
  await page.clock.runFor(300);
  await expect(page.locator('#hours-overlay')).toBeHidden();
  expect(JSON.parse(await stored(page, 'velto-hours'))).toEqual({ 'Asia/Dubai': { start: 510, end: 1005, days: [0, 1, 2, 3, 4] } });
  await expect(statusOf(page, 'Asia/Dubai')).toHaveText('day off');

  await page.reload();
  await expect(statusOf(page, 'Asia/Dubai')).toHaveText('day off');
  await page.locator(`#${rowId('Asia/Dubai')} .pin-action`).click();
  expect(JSON.parse(await stored(page, 'velto-hours')), 'unpinning keeps the hours').toHaveProperty('Asia/Dubai');
  await page.locator(`#${rowId('Asia/Dubai')} .pin-action`).click();
  await openHoursFor(page, 'Asia/Dubai');
  expect(await page.locator('#hours-start').inputValue()).toBe('08:30');
  expect(await page.locator('#hours-end').inputValue()).toBe('16:45');
  await expect(page.getByRole('checkbox', { name: 'Friday' })).not.toBeChecked();
  await expect(page.getByRole('checkbox', { name: 'Sunday' })).toBeChecked();

  // An end before the start runs past midnight.
  await page.locator('#hours-start').fill('22:00');
  await page.locator('#hours-end').fill('6am');
  await page.locator('#hours-end').press('Enter');
  expect(JSON.parse(await stored(page, 'velto-hours'))['Asia/Dubai']).toEqual({ start: 1320, end: 1800, days: [0, 1, 2, 3, 4] });
  await page.clock.runFor(300);
  await openHoursFor(page, 'Asia/Dubai');
  await expect(page.locator('#hours-note')).toHaveText('Ends the next day.');
});

test('the dialog refuses what is not a quarter-hour time and stores nothing', async ({ page }) => {
  await openBoard(page, {
    at: Date.parse('2024-12-17T12:00:00Z'), storage: { 'velto-pinned': '["Asia/Tokyo"]' },
  });
  // [start, end, the field blamed, what the note says]
  const cases = [
    ['nine', '17:00', '#hours-start', 'Type a time such as 09:00 or 5:30 pm.'],
    ['09:00', '', '#hours-end', 'Type a time such as 09:00 or 5:30 pm.'],
    ['25:00', '17:00', '#hours-start', 'Type a time such as 09:00 or 5:30 pm.'],
    ['09:10', '17:00', '#hours-start', 'Working hours go in quarter hours, such as 09:15.'],
    ['09:00', '09:00', '#hours-end', 'The end must differ from the start.'],
    ['<b>9</b>', 'x'.repeat(5000), '#hours-start', 'Type a time such as 09:00 or 5:30 pm.'],
  ];
  await openHoursFor(page, 'Asia/Tokyo');
  for (const [start, end, blamed, note] of cases) {
    await page.locator('#hours-start').fill(start);
    await page.locator('#hours-end').fill(end);
    await page.locator('#hours-save').click();
    await expect(page.locator('#hours-note'), `${start} - ${end.slice(0, 10)}`).toHaveText(note);
    await expect(page.locator(blamed)).toHaveAttribute('aria-invalid', 'true');
    await expect(page.locator(blamed)).toBeFocused();
    await expect(page.locator('#hours-overlay')).toHaveClass(/active/);
  }
  expect(await stored(page, 'velto-hours')).toBeNull();
  await page.keyboard.press('Escape');
  await page.clock.runFor(300);
  await expect(page.locator('#hours-overlay')).toBeHidden();
  await expect(page.locator(`#${rowId('Asia/Tokyo')}`), 'the focus goes back to the row').toBeFocused();
});

test.describe('stored hours of any shape', () => {
  // [case, stored text, whether it is used whole, New York's word at 10:00 on a Tuesday]
  const cases = [
    ['not JSON', '{"America/New_York":', false, 'working'],
    ['a list', '[540, 1020]', false, 'working'],
    ['times as strings', '{"America/New_York":{"start":"18:00","end":"23:00","days":[2]}}', false, 'working'],
    ['missing days', '{"America/New_York":{"start":1080,"end":1380}}', false, 'working'],
    ['end before start', '{"America/New_York":{"start":1080,"end":600,"days":[2]}}', false, 'working'],
    ['huge numbers', '{"America/New_York":{"start":1e308,"end":1e309,"days":[2]}}', false, 'working'],
    ['a day out of the week', '{"America/New_York":{"start":1080,"end":1380,"days":[9]}}', false, 'working'],
    ['a usable entry beside a zone the engine does not know', '{"Mars/Olympus":{"start":0,"end":60,"days":[]},"America/New_York":{"start":1080,"end":1380,"days":[2]}}', true, 'off work'],
  ];
  for (const [name, raw, whole, word] of cases) {
    test(name, async ({ page }) => {
      const errors = collectPageErrors(page);
      await openBoard(page, {
        at: Date.parse('2024-12-17T15:00:00Z'),
        storage: { 'velto-pinned': '["America/New_York","Asia/Tokyo"]', 'velto-hours': raw },
      });
      await expect(statusOf(page, 'America/New_York')).toHaveText(word);
      expect(await stored(page, 'velto-hours'), 'nothing is written at start').toBe(raw);

      await openHoursFor(page, 'Asia/Tokyo');
      await page.locator('#hours-save').click();
      const saved = JSON.parse(await stored(page, 'velto-hours'));
      expect(saved['Asia/Tokyo']).toEqual({ start: 540, end: 1020, days: [1, 2, 3, 4, 5] });
      expect(await stored(page, 'velto-hours.unreadable'), 'the original is kept aside').toBe(whole ? null : raw);
      if (whole) expect(saved['Mars/Olympus'], 'an unknown zone keeps its hours').toEqual({ start: 0, end: 60, days: [] });
      expect(errors).toEqual([]);
    });
  }
});
