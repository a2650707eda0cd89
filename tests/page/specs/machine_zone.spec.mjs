import { test, expect } from '@playwright/test';
import { openBoard, listedZone, rowId, showRow, nextFrames, popOut, openRenameFor, collectPageErrors, tzDate } from './helpers.mjs';

// 12:00 in London on a winter Monday: 21:00 in Tokyo.
const AT = Date.parse('2024-01-15T12:00:00Z');

async function openWithZone(page, zone, options = {}) {
  await page.addInitScript((value) => { window.machineZone = value; }, zone);
  await openBoard(page, { at: AT, desktop: true, ...options });
  await nextFrames(page);
}

async function announce(page, name) {
  await page.evaluate((value) => window.announceZone(value), name);
  await nextFrames(page);
}

const header = (page) => page.evaluate(() => ({
  label: document.getElementById('local-name').textContent,
  time: document.getElementById('main-time').textContent,
  date: document.getElementById('main-date').textContent,
  zone: document.getElementById('reference-zone').textContent,
}));

test('the board starts on the zone the host reports, not the engine\'s', async ({ page }) => {
  await openWithZone(page, 'America/New_York');
  expect(await header(page)).toEqual({
    label: 'New York', time: '07:00', date: 'Today, Monday 15 Jan', zone: 'EST · Eastern Standard Time · UTC-5',
  });
  expect((await showRow(page, 'Europe/London')).offset).toBe('+5h');
  expect((await showRow(page, 'America/New_York')).offset).toBe('');
});

test('a change of the machine\'s zone re-bases every clock and keeps pins, labels, search and the base instant', async ({ page }) => {
  await openWithZone(page, 'Europe/London');
  const kolkata = await listedZone(page, 'Asia/Kolkata', 'Asia/Calcutta');
  await page.locator(`#${rowId(kolkata)} .pin-action`).click();
  await openRenameFor(page, 'America/New_York');
  await page.locator('#rename-input').fill('Head office');
  await page.locator('#rename-save').click();
  await page.clock.runFor(1000);
  await expect(page.locator('#rename-overlay')).toBeHidden();
  await page.locator('#drag-area').focus();
  await page.keyboard.press('Shift+ArrowRight');
  await nextFrames(page);
  const scrubbed = await page.evaluate(() => boardForTests.baseTime());
  expect(scrubbed).toBe(AT + 3600000);
  await popOut(page, kolkata);
  await page.locator('#search-input').fill('a');
  await nextFrames(page);

  await announce(page, 'Asia/Tokyo');
  expect(await header(page)).toEqual({
    label: 'Tokyo', time: '22:00', date: 'Today, Monday 15 Jan', zone: 'JST · Japan Standard Time · UTC+9',
  });
  // [zone, offset from Tokyo]
  const rows = [[kolkata, '-3:30h'], ['America/New_York', '-14h'], ['Europe/London', '-9h'], ['Asia/Tokyo', ''], ['Pacific/Chatham', '+4:45h']];
  // A row out of view is drawn anew as it comes into view.
  for (const [tz, offset] of rows) await expect.poll(async () => (await showRow(page, tz)).offset, tz).toBe(offset);
  await expect(page.locator('.floating-window .fw-offset-val')).toHaveText('-3:30 Hours');

  expect(await page.evaluate(() => boardForTests.baseTime()), 'the base instant is the same instant').toBe(scrubbed);
  expect(await page.evaluate(() => boardForTests.referenceZone())).toBe('Asia/Tokyo');
  await expect(page.locator('#search-input')).toHaveValue('a');
  await expect(page.locator(`#${rowId(kolkata)}`)).toHaveClass(/pinned/);
  await expect(page.locator(`#${rowId('America/New_York')} .tz-city`)).toHaveText('Head office');
  expect(await page.evaluate(() => [localStorage.getItem('velto-pinned'), localStorage.getItem('velto-labels')]))
    .toEqual([JSON.stringify([kolkata]), JSON.stringify({ 'America/New_York': 'Head office' })]);
});

test('"Today" in the header is the reference zone\'s day', async ({ page }) => {
  // 20:00 in London is 05:00 the next morning in Tokyo.
  await openBoard(page, { at: Date.parse('2024-01-15T20:00:00Z'), desktop: true });
  await page.evaluate(() => window.announceZone('Asia/Tokyo'));
  await nextFrames(page);
  await expect(page.locator('#main-date')).toHaveText('Today, Tuesday 16 Jan');
});

test.describe('a zone event the board cannot use keeps the zone it has, quietly', () => {
  const cases = [
    ['no known zone', 'Mars/Olympus_Mons'],
    ['empty', ''],
    ['huge', 'Europe/' + 'x'.repeat(200000)],
    ['a path', '../../etc/localtime'],
    ['markup', 'Asia/Tokyo"><img src=x onerror=alert(1)>'],
    ['not a string', 42],
    ['nothing', null],
    ['an object', { zone: 'Asia/Tokyo' }],
  ];
  for (const [name, value] of cases) {
    test(name, async ({ page }) => {
      const errors = collectPageErrors(page);
      await openWithZone(page, 'Europe/Paris');
      await announce(page, value);
      expect(await header(page)).toEqual({
        label: 'Paris', time: '13:00', date: 'Today, Monday 15 Jan', zone: 'CET · Central European Standard Time · UTC+1',
      });
      expect(errors).toEqual([]);
    });
  }

  test('an answer at start the board cannot use keeps the engine\'s zone', async ({ page }) => {
    await openWithZone(page, 'Nowhere/At_All');
    expect((await header(page)).label).toBe('London');
  });
});

// The host's answer to the first question can come after a change it announced: the answer is
// the older news.
test('an answer at start that comes after a change event keeps the zone the event named', async ({ page }) => {
  await openWithZone(page, 'held');
  await announce(page, 'Asia/Tokyo');
  expect((await header(page)).label).toBe('Tokyo');
  await page.evaluate(() => window.answerZone('America/New_York'));
  await nextFrames(page);
  expect(await header(page)).toEqual({
    label: 'Tokyo', time: '21:00', date: 'Today, Monday 15 Jan', zone: 'JST · Japan Standard Time · UTC+9',
  });
});

test('a burst of zone events ends on the last one and leaves the board responsive', async ({ page }) => {
  const errors = collectPageErrors(page);
  await openWithZone(page, 'late');
  await page.evaluate(() => {
    const zones = ['Asia/Tokyo', 'Mars/Base', 'America/New_York', '', 'Europe/Paris'];
    for (let i = 0; i < 2000; i++) window.announceZone(zones[i % zones.length]);
    window.announceZone('Australia/Adelaide');
  });
  await nextFrames(page);
  expect((await header(page)).label).toBe('Adelaide');
  await page.locator('#search-input').fill('Tokyo');
  await nextFrames(page);
  await expect(page.locator(`#${rowId('Asia/Tokyo')}`)).toBeVisible();
  expect(errors).toEqual([]);
});

test('after the machine wakes from sleep the header shows the time within a second', async ({ page }) => {
  await openBoard(page, { at: AT });
  await expect(page.locator('#main-time')).toHaveText('12:00');
  // Sleep moves the wall clock while timers stand still.
  const woken = AT + 3 * 3600000 + 17 * 60000;
  await page.clock.setSystemTime(woken);
  await page.clock.runFor(1000);
  await expect(page.locator('#main-time')).toHaveText(tzDate('Europe/London', woken, '%H:%M'));
  // Ticks go on from there at the next minute boundary.
  await page.clock.runFor(60000);
  await expect(page.locator('#main-time')).toHaveText(tzDate('Europe/London', woken + 60000, '%H:%M'));
});

test('a host that reports the clock\'s jumps is followed instead of a check every second', async ({ page }) => {
  await openBoard(page, { at: AT, desktop: true });
  await expect(page.locator('#main-time')).toHaveText('12:00');
  const woken = AT + 3 * 3600000 + 17 * 60000;
  await page.clock.setSystemTime(woken);
  await page.clock.runFor(1500);
  await expect(page.locator('#main-time'), 'nothing is checked until the host reports').toHaveText('12:00');
  await page.evaluate(() => window.announceClockSet(1));
  await expect(page.locator('#main-time')).toHaveText(tzDate('Europe/London', woken, '%H:%M'));
  await page.clock.runFor(60000);
  await expect(page.locator('#main-time')).toHaveText(tzDate('Europe/London', woken + 60000, '%H:%M'));
});

// A clock set back by hand moves the board back as far: [how the jump is seen, host reports].
test.describe('a wall clock set 3 h 17 min back moves the header back', () => {
  for (const [name, desktop] of [['by the check every second', false], ['on the host\'s report', true]]) {
    test(name, async ({ page }) => {
      await openBoard(page, { at: AT, desktop });
      await expect(page.locator('#main-time')).toHaveText('12:00');
      const setBack = AT - (3 * 3600000 + 17 * 60000);
      await page.clock.setSystemTime(setBack);
      if (desktop) await page.evaluate(() => window.announceClockSet(1));
      else await page.clock.runFor(1000);
      await expect(page.locator('#main-time')).toHaveText(tzDate('Europe/London', setBack, '%H:%M'));
      expect(await page.evaluate(() => boardForTests.baseTime())).toBeLessThan(AT - 3 * 3600000);
    });
  }
});

test.describe('a host that cannot report the clock\'s jumps leaves the check every second', () => {
  for (const [name, answer] of [['no count', null], ['a failed call', 'fails'], ['not a number', '3']]) {
    test(name, async ({ page }) => {
      await page.addInitScript((value) => { window.clockSets = value; }, answer);
      await openBoard(page, { at: AT, desktop: true });
      await expect(page.locator('#main-time')).toHaveText('12:00');
      const woken = AT + 3 * 3600000 + 17 * 60000;
      await page.clock.setSystemTime(woken);
      await page.clock.runFor(1000);
      await expect(page.locator('#main-time')).toHaveText(tzDate('Europe/London', woken, '%H:%M'));
    });
  }
});
