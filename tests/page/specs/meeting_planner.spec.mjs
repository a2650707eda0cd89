import { test, expect } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import {
  openBoard, tzDate, nextFrames, baseTime, listedZone, collectPageErrors, rowId, showRow,
} from './helpers.mjs';

const HOUR = 3600000;
// 15:20 on Tuesday 17 December in London, the emulated zone.
const AT = Date.parse('2024-12-17T15:20:00Z');
const LONDON_MIDNIGHT = Date.parse('2024-12-17T00:00:00Z');

async function openPlanner(page) {
  await page.getByRole('button', { name: 'Meeting planner' }).click();
  await expect(page.getByRole('grid', { name: 'Meeting planner' })).toBeVisible();
}

// Every line of the grid: its header and the names of its cells.
async function readGrid(page) {
  return page.evaluate(() => [...document.querySelectorAll('#planner-grid [role="row"]')].map((row) => ({
    name: row.querySelector('[role="rowheader"]').textContent,
    cells: [...row.querySelectorAll('[role="gridcell"]')].map((cell) => cell.getAttribute('aria-label')),
    dates: [...row.querySelectorAll('[role="gridcell"]')].map((cell) => cell.querySelector('.planner-date')?.textContent ?? ''),
  })));
}

async function markedColumns(page, mark) {
  return page.evaluate((cls) => [...document.querySelectorAll('#planner-grid [role="row"]:first-child [role="gridcell"]')]
    .flatMap((cell, column) => (cell.classList.contains(cls) ? [column] : [])), mark);
}

function caption(page) {
  return page.locator('#planner-caption');
}

// Status letters by column, midnight to midnight in London: a asleep, o off work, w working, d day off.
const WORDS = { a: 'asleep', o: 'off work', w: 'working', d: 'day off' };

test('lines and cells: each zone\'s time at every hour of the reference day, its day and its status', async ({ page }) => {
  const errors = collectPageErrors(page);
  await openBoard(page, { at: AT });
  const kolkata = await listedZone(page, 'Asia/Kolkata', 'Asia/Calcutta');
  await page.evaluate((pins) => localStorage.setItem('velto-pinned', JSON.stringify(pins)), ['Asia/Tokyo', kolkata, 'America/New_York']);
  await page.reload();
  await openPlanner(page);
  // [zone, the name its line goes by, status by column]
  const lines = [
    ['Europe/London', 'aaaaaaaoowwwwwwwwooooooa'],
    [kolkata, 'aaoowwwwwwwwooooooaaaaaa'],
    ['America/New_York', 'ooooaaaaaaaaoowwwwwwwwoo'],
    ['Asia/Tokyo', 'wwwwwwwwooooooaaaaaaaaoo'],
  ];
  const grid = await readGrid(page);
  expect(grid.map((line) => line.name), 'the reference zone first, then the pins in list order')
    .toEqual(['London', grid[1].name, 'New York', 'Tokyo']);
  expect(['Kolkata', 'Calcutta']).toContain(grid[1].name);
  for (const [index, [zone, letters]] of lines.entries()) {
    const line = grid[index];
    expect(line.cells, zone).toHaveLength(24);
    line.cells.forEach((name, column) => {
      const at = LONDON_MIDNIGHT + column * HOUR;
      const wall = tzDate(zone, at, '%H:%M %a');
      expect(name, `${zone} column ${column}`).toBe(`${line.name}, ${wall}, ${WORDS[letters[column]]}`);
      const otherDay = tzDate(zone, at, '%F') !== tzDate('Europe/London', at, '%F');
      expect(line.dates[column], `${zone} column ${column}: its date only where it differs`)
        .toBe(otherDay ? tzDate(zone, at, '%a') : '');
    });
  }
  expect(await markedColumns(page, 'is-base'), 'the base instant is in the 15:00 column').toEqual([15]);
  await expect(page.locator('#planner-grid [aria-selected="true"]')).toHaveCount(4);
  expect(errors).toEqual([]);
});

test.describe('overlap', () => {
  // [case, pins, caption, columns marked as suiting everyone]
  const cases = [
    ['the hours everyone works', ['America/New_York', 'Europe/Berlin'], 'Everyone is working 14:00-16:00', [14, 15]],
    ['the best hours when none suits all', ['America/New_York', 'Europe/Berlin', 'Asia/Tokyo'],
      'No hour suits everyone; 14:00-16:00 suits 3 of 4', []],
    ['a day nobody works', ['Asia/Tokyo'], 'No hour suits everyone; no one is working this day', []],
  ];
  for (const [name, pins, text, columns] of cases) {
    test(name, async ({ page }) => {
      // A Saturday in London and Tokyo for the last case, a Tuesday otherwise.
      const at = pins.length === 1 ? Date.parse('2024-12-14T12:00:00Z') : AT;
      await openBoard(page, { at, storage: { 'velto-pinned': JSON.stringify(pins) } });
      await openPlanner(page);
      await expect(caption(page)).toHaveText(text);
      expect(await markedColumns(page, 'is-overlap')).toEqual(columns);
    });
  }
});

test.describe('a reference day on which the clocks change', () => {
  // [case, instant, London's midnight that day, number of columns, the reference line's first four times]
  const cases = [
    ['a 23-hour day', '2024-03-31T12:00:00Z', '2024-03-31T00:00:00Z', 23, ['00:00', '02:00', '03:00', '04:00']],
    ['a 25-hour day', '2024-10-27T12:00:00Z', '2024-10-26T23:00:00Z', 25, ['00:00', '01:00', '01:00', '02:00']],
  ];
  for (const [name, iso, midnightIso, count, firstTimes] of cases) {
    test(name, async ({ page }) => {
      await openBoard(page, { at: Date.parse(iso), storage: { 'velto-pinned': '["Asia/Kathmandu"]' } });
      await openPlanner(page);
      const [reference, kathmandu] = await readGrid(page);
      expect(reference.cells).toHaveLength(count);
      expect(kathmandu.cells).toHaveLength(count);
      expect(reference.cells.slice(0, 4).map((cell) => cell.split(', ')[1].slice(0, 5))).toEqual(firstTimes);
      const midnight = Date.parse(midnightIso);
      expect(tzDate('Europe/London', midnight, '%H:%M'), 'the case\'s midnight').toBe('00:00');
      kathmandu.cells.forEach((cell, column) => {
        const wall = tzDate('Asia/Kathmandu', midnight + column * HOUR, '%H:%M %a');
        expect(cell.split(', ')[1], `Kathmandu column ${column}`).toBe(wall);
        expect(wall, 'a quarter-hour zone keeps its minutes').toMatch(/:45 /);
      });
    });
  }
});

test('choosing a column sets the base instant to its start; the rows and the header follow and Reset returns to now', async ({ page }) => {
  await openBoard(page, { at: AT, storage: { 'velto-pinned': '["Asia/Tokyo"]' } });
  await page.locator(`#${rowId('Asia/Tokyo')}`).dblclick({ position: { x: 400, y: 30 } });
  await nextFrames(page);
  await openPlanner(page);
  await page.locator('#planner-grid [role="row"]:nth-child(2) [role="gridcell"]').nth(9).click();
  await nextFrames(page);
  const chosen = LONDON_MIDNIGHT + 9 * HOUR;
  expect(await baseTime(page)).toBe(chosen);
  await expect(page.locator('#main-time')).toHaveText('09:00');
  expect(await markedColumns(page, 'is-base')).toEqual([9]);
  await expect(page.locator('.floating-window .fw-time-val'), 'a floating window follows').toHaveText(tzDate('Asia/Tokyo', chosen, '%H:%M'));
  await page.getByRole('button', { name: 'Meeting planner' }).click();
  await expect(page.locator('#meeting-planner')).toBeHidden();
  expect((await showRow(page, 'Asia/Tokyo')).time).toBe('18:00');

  await page.locator('#reset-now').click();
  await nextFrames(page);
  // The paused clock has moved on by the frames run since.
  expect(Math.abs((await baseTime(page)) - AT)).toBeLessThan(60000);
  await openPlanner(page);
  expect(await markedColumns(page, 'is-base')).toEqual([15]);
});

test.describe('Copy Meeting Time', () => {
  test.use({ permissions: ['clipboard-read', 'clipboard-write'] });
  // [clock format, the time form the tz database writes]
  const forms = [['24h', '%H:%M'], ['12h', '%-I:%M %P']];
  for (const [format, form] of forms) {
    test(`puts the chosen hour in every zone on the clipboard, ${format}`, async ({ page }) => {
      await openBoard(page, {
        at: AT,
        storage: { 'velto-pinned': '["Asia/Tokyo","America/New_York"]', 'velto-labels': '{"America/New_York":"HQ"}' },
        desktop: format === '12h', init: format === '12h' ? clock12h : undefined,
      });
      await openPlanner(page);
      await page.getByRole('button', { name: 'Copy Meeting Time' }).click();
      const start = LONDON_MIDNIGHT + 15 * HOUR;
      const line = (zone, name) => `${tzDate(zone, start, '%a %-d %b')}, ${tzDate(zone, start, form)}-${tzDate(zone, start + HOUR, form)} ${name}`;
      expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(
        [line('Europe/London', 'London'), line('America/New_York', 'HQ'), line('Asia/Tokyo', 'Tokyo')].join('\n'));
    });
  }
});

// The fake desktop shell's clock reads the 12-hour form.
const clock12h = () => { window.desktopClock = '12h'; };

test('keyboard only: open, move, choose, change day, copy and close', async ({ page, context }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await openBoard(page, { at: AT, storage: { 'velto-pinned': '["America/New_York"]' } });
  await page.locator('#drag-area').focus();
  await page.keyboard.press('Control+m');
  await expect(page.getByRole('grid', { name: 'Meeting planner' })).toBeVisible();
  const focused = () => page.evaluate(() => document.activeElement.getAttribute('aria-label'));
  expect(await focused(), 'the base instant\'s column takes the focus').toBe('London, 15:00 Tue, working');
  // [key, the cell focused afterwards]
  const moves = [
    ['ArrowRight', 'London, 16:00 Tue, working'],
    ['ArrowDown', 'New York, 11:00 Tue, working'],
    ['ArrowDown', 'New York, 11:00 Tue, working'],
    ['End', 'New York, 18:00 Tue, off work'],
    ['ArrowRight', 'New York, 18:00 Tue, off work'],
    ['ArrowLeft', 'New York, 17:00 Tue, off work'],
    ['ArrowUp', 'London, 22:00 Tue, off work'],
    ['Home', 'London, 00:00 Tue, asleep'],
  ];
  for (const [key, name] of moves) {
    await page.keyboard.press(key);
    expect(await focused(), key).toBe(name);
  }
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Enter');
  await nextFrames(page);
  expect(await baseTime(page), 'Enter chooses the 01:00 column').toBe(LONDON_MIDNIGHT + HOUR);
  await page.keyboard.press('PageDown');
  await nextFrames(page);
  expect(await baseTime(page), 'Page Down shows the next day').toBe(LONDON_MIDNIGHT + 25 * HOUR);
  await expect(page.locator('#main-date')).toHaveText('Wednesday 18 Dec');
  expect(await focused(), 'the focus stays in its column').toBe('London, 01:00 Wed, asleep');
  await page.keyboard.press('PageUp');
  await nextFrames(page);
  expect(await baseTime(page)).toBe(LONDON_MIDNIGHT + HOUR);

  await page.keyboard.press('Shift+Tab');
  await expect(page.getByRole('button', { name: 'Copy Meeting Time' })).toBeFocused();
  await page.keyboard.press('Enter');
  expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(
    'Tue 17 Dec, 01:00-02:00 London\nMon 16 Dec, 20:00-21:00 New York');
  await page.keyboard.press('Escape');
  await expect(page.locator('#meeting-planner')).toBeHidden();
  await expect(page.locator('#drag-area'), 'the focus goes back where it was').toBeFocused();
  await expect(page.getByRole('button', { name: 'Meeting planner' })).toHaveAttribute('aria-expanded', 'false');
});

test.describe('the window sizes and schemes', () => {
  const TEN = ['America/New_York', 'Asia/Tokyo', 'Europe/Berlin', 'Australia/Sydney', 'America/Los_Angeles',
    'Asia/Dubai', 'America/Sao_Paulo', 'Africa/Lagos', 'Pacific/Auckland'];
  // [case, viewport, whether the grid scrolls sideways, page set-up]
  const cases = [
    ['10 lines fit the 1200 x 700 window', { width: 1200, height: 700 }, false, undefined],
    ['and so do 12-hour times', { width: 1200, height: 700 }, false, clock12h],
    ['a phone scrolls sideways', { width: 390, height: 800 }, true, undefined],
  ];
  for (const [name, viewport, sideways, init] of cases) {
    test(name, async ({ page }) => {
      await page.setViewportSize(viewport);
      await openBoard(page, { at: AT, desktop: Boolean(init), init, storage: { 'velto-pinned': JSON.stringify(TEN) } });
      await openPlanner(page);
      await expect(page.locator('#planner-grid [role="row"]')).toHaveCount(10);
      if (init) await expect(page.locator('#planner-grid [role="gridcell"]').first()).toHaveText('12:00 am');
      const box = await page.evaluate(() => {
        const scroller = document.querySelector('.planner-scroll');
        const last = document.querySelector('#planner-grid [role="row"]:last-child [role="gridcell"]:last-child').getBoundingClientRect();
        return { scrollWidth: scroller.scrollWidth, clientWidth: scroller.clientWidth, right: last.right, page: document.documentElement.scrollWidth };
      });
      expect(box.scrollWidth > box.clientWidth, 'sideways scrolling').toBe(sideways);
      expect(box.page, 'the page itself never scrolls sideways').toBeLessThanOrEqual(viewport.width);
      if (!sideways) expect(box.right).toBeLessThanOrEqual(viewport.width);
    });
  }

  test('cells follow the light and the dark scheme', async ({ page }) => {
    await openBoard(page, { at: AT, storage: { 'velto-pinned': '["Asia/Tokyo"]' } });
    await openPlanner(page);
    const colours = () => page.evaluate(() => [...document.querySelectorAll('#planner-grid [role="gridcell"]')]
      .slice(0, 24).map((cell) => getComputedStyle(cell).backgroundColor));
    const light = await colours();
    await page.emulateMedia({ colorScheme: 'dark' });
    const dark = await colours();
    expect(new Set(light).size, 'statuses are told apart').toBeGreaterThanOrEqual(3);
    light.forEach((colour, column) => expect(dark[column], `column ${column}`).not.toBe(colour));
  });
});

test('the planner loads only when first opened, and 50 pins keep the board working', async ({ page }) => {
  const errors = collectPageErrors(page);
  const requested = [];
  page.on('request', (request) => requested.push(new URL(request.url()).pathname));
  await openBoard(page, { at: AT });
  const zones = await page.evaluate(() => boardForTests.zones().slice(0, 50));
  await page.evaluate((pins) => localStorage.setItem('velto-pinned', JSON.stringify(pins)), zones);
  await page.reload();
  await expect(page.locator('.tz-row').first()).toBeAttached();
  const loaded = () => requested.includes('/features/meeting_planner.js');
  expect(loaded(), 'start-up leaves the planner out').toBe(false);
  await openPlanner(page);
  expect(loaded()).toBe(true);
  await expect(page.locator('#planner-grid [role="row"]')).toHaveCount(51);
  await page.locator('#planner-grid [role="row"]:nth-child(40) [role="gridcell"]').nth(3).click();
  await nextFrames(page);
  expect(await baseTime(page)).toBe(LONDON_MIDNIGHT + 3 * HOUR);
  expect(errors).toEqual([]);
});

// Whether each minute of London's day from `midnight` is in working hours (09:00-17:00, Monday to
// Friday) on `zone`'s clock, read from date(1) in one call per zone.
function workingMinutes(zone, midnight, minutes) {
  const input = Array.from({ length: minutes }, (_, i) => `@${(midnight + i * 60000) / 1000}`).join('\n');
  const walls = execFileSync('date', ['-f', '-', '+%u %H %M'], { input, env: { TZ: zone, LC_ALL: 'C', PATH: process.env.PATH } })
    .toString().trim().split('\n');
  return walls.map((wall) => {
    const [weekday, hour, minute] = wall.split(' ').map(Number);
    const of = hour * 60 + minute;
    return weekday <= 5 && of >= 540 && of < 1020;
  });
}

test.describe('the overlap to the minute, checked minute by minute against the tz database', () => {
  const hhmm = (minute) => `${String(Math.floor(minute / 60) % 24).padStart(2, '0')}:${String(minute % 60).padStart(2, '0')}`;
  // [case, pins, the caption the readers gave]; every zone's day in these cases is a weekday
  // in every country's week.
  const cases = [
    ['London with Kolkata', ['Asia/Kolkata'], 'Everyone is working 09:00-11:30'],
    ['London, St John\'s and Tehran', ['America/St_Johns', 'Asia/Tehran'], 'Everyone is working 12:30-13:30'],
    ['London with Kathmandu, a quarter-hour zone', ['Asia/Kathmandu'], 'Everyone is working 09:00-11:15'],
    ['London with Adelaide, who never overlap', ['Australia/Adelaide'], 'No hour suits everyone; 00:00-06:30, 09:00-17:00, 22:30-00:00 suit 1 of 2'],
  ];
  for (const [name, pins, words] of cases) {
    test(name, async ({ page }) => {
      // London's Tuesday 17 December 2024 has 1440 minutes on UTC's clock.
      const counts = Array(1440).fill(0);
      for (const zone of ['Europe/London', ...pins]) {
        workingMinutes(zone, LONDON_MIDNIGHT, 1440).forEach((works, minute) => { counts[minute] += works ? 1 : 0; });
      }
      const best = Math.max(...counts);
      const runs = [];
      counts.forEach((count, minute) => {
        if (count !== best) return;
        if (runs.length > 0 && runs[runs.length - 1][1] === minute) runs[runs.length - 1][1] = minute + 1;
        else runs.push([minute, minute + 1]);
      });
      const spans = runs.map(([from, to]) => `${hhmm(from)}-${hhmm(to)}`).join(', ');
      const lines = pins.length + 1;
      const oracle = best === lines ? `Everyone is working ${spans}`
        : `No hour suits everyone; ${spans} ${runs.length > 1 ? 'suit' : 'suits'} ${best} of ${lines}`;
      expect(oracle, 'the tz database agrees with the case').toBe(words);

      await openBoard(page, { at: AT, storage: { 'velto-pinned': JSON.stringify(pins) } });
      await openPlanner(page);
      await expect(caption(page)).toHaveText(words);
      // The grid keeps hours: a column is marked where any of its minutes suits everyone.
      const marked = [...Array(24).keys()].filter((column) => best === lines &&
        counts.slice(column * 60, column * 60 + 60).some((count) => count === lines));
      expect(await markedColumns(page, 'is-overlap')).toEqual(marked);
    });
  }
});

test('Page Down and Page Up mark the new day\'s base column, one chosen cell per line', async ({ page }) => {
  await openBoard(page, { at: AT, storage: { 'velto-pinned': '["America/New_York","Asia/Tokyo"]' } });
  await openPlanner(page);
  await expect(page.locator('#planner-grid [aria-selected="true"]')).toHaveCount(3);
  // [key, the base instant's day afterwards]
  for (const [key, date] of [['PageDown', 'Wednesday 18 Dec'], ['PageDown', 'Thursday 19 Dec'], ['PageUp', 'Wednesday 18 Dec']]) {
    await page.keyboard.press(key);
    await nextFrames(page);
    await expect(page.locator('#main-date')).toHaveText(date);
    expect(await markedColumns(page, 'is-base'), `${key}: the base instant is in the 15:00 column`).toEqual([15]);
    const chosen = await page.evaluate(() => [...document.querySelectorAll('#planner-grid [role="row"]')]
      .map((row) => [...row.querySelectorAll('[aria-selected="true"]')].map((cell) => Number(cell.dataset.column))));
    expect(chosen, `${key}: one chosen cell on each line`).toEqual([[15], [15], [15]]);
  }
});
