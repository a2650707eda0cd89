// A span chosen in the meeting planner: widened with Shift, copied in words and handed to the
// calendar as an iCalendar object that a real parser reads. The tz database is the oracle.
import { test, expect } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { openBoard, tzDate, nextFrames, baseTime, collectPageErrors } from './helpers.mjs';

const READER = fileURLToPath(new URL('../../read_calendar.py', import.meta.url));

// What a calendar imports from the object: python3-icalendar's reading of it.
function readCalendar(text) {
  return JSON.parse(execFileSync('/usr/bin/python3', [READER], { input: text }).toString());
}

// The instant at which `zone`'s clock reads `wall` ("2027-01-05 14:00", or with an abbreviation
// where the clock shows the time twice), from date(1).
function instantOf(zone, wall) {
  return Number(execFileSync('date', ['-d', wall, '+%s'], { env: { TZ: zone, LC_ALL: 'C', PATH: process.env.PATH } })
    .toString().trim()) * 1000;
}

async function openPlanner(page) {
  await page.getByRole('button', { name: 'Meeting planner' }).click();
  await expect(page.getByRole('grid', { name: 'Meeting planner' })).toBeVisible();
}

function referenceCell(page, column) {
  return page.locator('#planner-grid [role="row"]:first-child [role="gridcell"]').nth(column);
}

// Chooses the reference line's column `first`, then widens the choice to `last` with Shift+click.
async function chooseSpan(page, first, last) {
  await referenceCell(page, first).click();
  await nextFrames(page);
  if (last !== first) await referenceCell(page, last).click({ modifiers: ['Shift'] });
}

async function selectedColumns(page) {
  return page.evaluate(() => [...document.querySelectorAll('#planner-grid [role="row"]')].map((row) =>
    [...row.querySelectorAll('[role="gridcell"]')].flatMap((cell, column) => (cell.getAttribute('aria-selected') === 'true' ? [column] : []))));
}

async function downloadCalendar(page) {
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Add to Calendar' }).click(),
  ]);
  return { name: download.suggestedFilename(), text: readFileSync(await download.path()).toString('utf8') };
}

// Every physical line ends in CRLF and holds at most 75 octets.
function expectFolded(text) {
  expect(text.endsWith('\r\n'), 'the object ends with CRLF').toBe(true);
  const lines = text.slice(0, -2).split('\r\n');
  for (const line of lines) {
    expect(line.includes('\n') || line.includes('\r'), `a bare line break in ${JSON.stringify(line.slice(0, 40))}`).toBe(false);
    expect(Buffer.byteLength(line, 'utf8'), `octets of ${JSON.stringify(line.slice(0, 40))}`).toBeLessThanOrEqual(75);
  }
  return lines;
}

test.describe('Add to Calendar in a browser downloads the span as an iCalendar object', () => {
  test.use({ permissions: ['clipboard-read', 'clipboard-write'] });
  // [case, the machine's zone, an instant on the day shown, pins, first and last column, the span's
  //  start and end on the zone's clock as date(1) reads them, the file's name]
  const cases = [
    ['a winter afternoon in London', 'Europe/London', '2027-01-05T10:00:00Z', ['America/New_York', 'Asia/Tokyo'],
      14, 15, '2027-01-05 14:00', '2027-01-05 16:00', 'meeting-2027-01-05-1400.ics'],
    ['the first hours of London\'s 23-hour day', 'Europe/London', '2027-03-28T12:00:00Z', ['Australia/Sydney'],
      0, 2, '2027-03-28 00:00', '2027-03-28 04:00', 'meeting-2027-03-28-0000.ics'],
    ['New York\'s 25-hour day, through the hour it shows twice', 'America/New_York', '2026-11-01T16:00:00Z', ['Europe/London'],
      1, 2, '2026-11-01 01:00 EDT', '2026-11-01 02:00 EST', 'meeting-2026-11-01-0100.ics'],
    ['a whole day in a half-hour zone', 'America/St_Johns', '2027-01-05T16:00:00Z', ['Asia/Tehran'],
      0, 23, '2027-01-05 00:00', '2027-01-06 00:00', 'meeting-2027-01-05-0000.ics'],
  ];
  for (const [name, zone, iso, pins, first, last, startWall, endWall, fileName] of cases) {
    test.describe(name, () => {
      test.use({ timezoneId: zone });
      test('its times in UTC, its words and its file name', async ({ page }) => {
        const errors = collectPageErrors(page);
        await openBoard(page, { at: Date.parse(iso), storage: { 'velto-pinned': JSON.stringify(pins) } });
        await openPlanner(page);
        await chooseSpan(page, first, last);
        await nextFrames(page);
        const { name: file, text } = await downloadCalendar(page);
        expect(file).toBe(fileName);
        expectFolded(text);
        const calendar = readCalendar(text);
        expect(calendar.version).toBe('2.0');
        expect(calendar.prodid).toMatch(/Horalo/);
        expect(calendar.components, 'one event and nothing else').toEqual(['VEVENT']);
        const [event] = calendar.events;
        const utc = (ms) => new Date(ms).toISOString().replace('.000', '');
        expect(event.dtstart, 'DTSTART, in UTC').toBe(utc(instantOf(zone, startWall)));
        expect(event.dtend, 'DTEND, in UTC').toBe(utc(instantOf(zone, endWall)));
        expect(event.dtstamp, 'made at the page clock\'s time').toBe(utc(Math.floor((await page.evaluate(() => Date.now())) / 1000) * 1000));
        expect(event.summary).toBe('Meeting');
        expect(event.uid.length).toBeGreaterThan(8);
        expect(text, 'times in UTC, never a zone a reader may not know').not.toMatch(/TZID|VTIMEZONE/);
        // The description lists the span as Copy Meeting Time words it.
        await page.getByRole('button', { name: 'Copy Meeting Time' }).click();
        expect(event.description).toBe(await page.evaluate(() => navigator.clipboard.readText()));
        expect(event.description.split('\n')).toHaveLength(pins.length + 1);
        expect(errors).toEqual([]);
      });
    });
  }

  test('long and odd labels are folded and escaped, and read back as they were', async ({ page }) => {
    const odd = 'Team; a, b \\ c\r\nEND:VEVENT\u0007 €😀';
    const long = 'Ω'.repeat(4000);
    await openBoard(page, {
      at: Date.parse('2027-01-05T10:00:00Z'),
      storage: { 'velto-pinned': '["America/New_York","Asia/Tokyo"]', 'velto-labels': JSON.stringify({ 'America/New_York': odd, 'Asia/Tokyo': long }) },
    });
    await openPlanner(page);
    await chooseSpan(page, 14, 14);
    const { text } = await downloadCalendar(page);
    const lines = expectFolded(text);
    expect(lines.filter((line) => !line.startsWith(' ')).map((line) => line.split(/[:;]/)[0]), 'no line broken out of its value').toEqual([
      'BEGIN', 'VERSION', 'PRODID', 'CALSCALE', 'METHOD', 'BEGIN', 'UID', 'DTSTAMP', 'DTSTART', 'DTEND', 'SUMMARY',
      'DESCRIPTION', 'END', 'END']);
    // Escaped as iCalendar writes text, which every reader unescapes alike.
    expect(text.replace(/\r\n /g, '')).toContain(' Team\\; a\\, b \\\\ c\\nEND:VEVENT €😀\\n');
    const [event] = readCalendar(text).events;
    await page.getByRole('button', { name: 'Copy Meeting Time' }).click();
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    // The label's own line break reads as one; its bell is dropped.
    expect(event.description).toBe(copied.replace(/\r\n/g, '\n').replace(/\u0007/g, ''));
    expect(event.description).toMatch(/ Team; a, b \\ c\nEND:VEVENT €😀\n/);
    expect(event.description.endsWith(' ' + long)).toBe(true);
  });
});

test.describe('Copy Meeting Time and Copy for Chat', () => {
  test.use({ permissions: ['clipboard-read', 'clipboard-write'] });
  // [case, an instant on London's day, pins, first and last column, time form in date(1)'s words, 12-hour desktop]
  const cases = [
    ['a span past midnight in Adelaide', '2027-01-05T10:00:00Z', ['America/Los_Angeles', 'Australia/Adelaide'], 12, 14, '%H:%M', false],
    ['the same in 12-hour times', '2027-01-05T10:00:00Z', ['America/Los_Angeles', 'Australia/Adelaide'], 12, 14, '%-I:%M %P', true],
    ['London\'s 23-hour day, past midnight in St John\'s', '2027-03-28T12:00:00Z', ['America/St_Johns', 'Asia/Tehran'], 0, 3, '%H:%M', false],
    ['a span to London\'s midnight, on the next day in Tokyo', '2027-01-05T10:00:00Z', ['America/New_York', 'Asia/Tokyo'], 22, 23, '%H:%M', false],
  ];
  const names = { 'Europe/London': 'London', 'America/Los_Angeles': 'Los Angeles', 'Australia/Adelaide': 'Adelaide',
    'America/St_Johns': 'St. John\'s', 'Asia/Tehran': 'Tehran', 'America/New_York': 'New York', 'Asia/Tokyo': 'Tokyo' };
  for (const [name, iso, pins, first, last, form, twelve] of cases) {
    test(name, async ({ page }) => {
      await openBoard(page, {
        at: Date.parse(iso), storage: { 'velto-pinned': JSON.stringify(pins), 'velto-labels': JSON.stringify(names) },
        desktop: twelve, init: twelve ? () => { window.desktopClock = '12h'; } : undefined,
      });
      await openPlanner(page);
      await chooseSpan(page, first, last);
      const start = await baseTime(page);
      // The span's end: the start of the column after the last, on London's day as the tz database has it.
      const londonStart = instantOf('Europe/London', `${tzDate('Europe/London', start, '%F')} 00:00`);
      const midnightAfter = instantOf('Europe/London', `${tzDate('Europe/London', londonStart + 36 * 3600000, '%F')} 00:00`);
      const columnStarts = [];
      for (let at = londonStart; at < midnightAfter; at += 3600000) columnStarts.push(at);
      expect(columnStarts[first], 'the chosen column\'s start').toBe(start);
      const end = columnStarts[last + 1] ?? midnightAfter;
      // The zones in the planner's order of lines, by their labels.
      const shown = await page.locator('#planner-grid [role="rowheader"]').allTextContents();
      const zones = shown.map((label) => Object.keys(names).find((zone) => names[zone] === label));
      expect(zones.slice(1).sort()).toEqual([...pins].sort());
      const day = (zone, at) => tzDate(zone, at, '%a %-d %b');
      const crosses = (zone) => tzDate(zone, start, '%F') !== tzDate(zone, end - 1000, '%F');
      const lines = zones.map((zone) => `${day(zone, start)}, ${tzDate(zone, start, form)}-` +
        `${crosses(zone) ? day(zone, end) + ', ' : ''}${tzDate(zone, end, form)} ${names[zone]}`);
      const firstDay = tzDate('Europe/London', start, '%F');
      const chat = zones.map((zone) => `${tzDate(zone, start, '%F') === firstDay ? '' : tzDate(zone, start, '%a') + ' '}` +
        `${tzDate(zone, start, form)}-${crosses(zone) ? tzDate(zone, end, '%a') + ' ' : ''}${tzDate(zone, end, form)} ${names[zone]}`);
      const meetsMidnight = (zone) => crosses(zone) || tzDate(zone, end, '%H:%M') === '00:00' || tzDate(zone, start, '%F') !== firstDay;
      expect(zones.some(meetsMidnight), 'the case meets a midnight somewhere').toBe(true);

      await page.getByRole('button', { name: 'Copy Meeting Time' }).click();
      expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(lines.join('\n'));
      await page.getByRole('button', { name: 'Copy for Chat' }).click();
      expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(chat.join(' / '));
    });
  }
});

test.describe('the chosen span', () => {
  // 15:20 on Tuesday 17 December 2024 in London, the emulated zone.
  const AT = Date.parse('2024-12-17T15:20:00Z');

  test('is marked on every line and named for screen readers, at least one column and at most the day', async ({ page }) => {
    await openBoard(page, { at: AT, storage: { 'velto-pinned': '["America/New_York"]' } });
    await openPlanner(page);
    await expect(page.getByRole('grid', { name: 'Meeting planner' })).toHaveAttribute('aria-multiselectable', 'true');
    // [what the user does, the columns chosen on each line, the words for the span]
    const steps = [
      [() => chooseSpan(page, 9, 11), [9, 10, 11], 'Chosen 09:00-12:00'],
      [() => referenceCell(page, 7).click({ modifiers: ['Shift'] }), [7, 8, 9], 'Chosen 07:00-10:00'],
      [() => referenceCell(page, 9).click({ modifiers: ['Shift'] }), [9], 'Chosen 09:00-10:00'],
      [() => referenceCell(page, 13).click(), [13], 'Chosen 13:00-14:00'],
      [() => referenceCell(page, 23).click({ modifiers: ['Shift'] }), [...Array(11).keys()].map((i) => 13 + i), 'Chosen 13:00-00:00'],
    ];
    for (const [act, columns, words] of steps) {
      await act();
      await nextFrames(page);
      expect(await selectedColumns(page), words).toEqual([columns, columns]);
      await expect(page.locator('#planner-span')).toHaveText(words);
    }
    expect(await baseTime(page), 'Shift+click widens the choice and leaves the base instant').toBe(Date.parse('2024-12-17T13:00:00Z'));
  });

  // [case, instant, columns chosen before (base first), key, columns chosen after]
  const dayCases = [
    ['a span that lies on the next day too moves with it', '2024-12-17T12:00:00Z', [15, 17], 'PageDown', [15, 16, 17]],
    ['and on the day before', '2024-12-17T12:00:00Z', [15, 13], 'PageUp', [13, 14, 15]],
    ['a span that would leave the 24-hour day narrows to the base column', '2026-10-25T12:00:00Z', [24, 0], 'PageUp', [23]],
    ['a span onto the 23-hour day that still fits stays', '2027-03-27T12:00:00Z', [23, 21], 'PageDown', [20, 21, 22]],
  ];
  for (const [name, iso, [base, reach], key, after] of dayCases) {
    test(`Page Up and Page Down: ${name}`, async ({ page }) => {
      await openBoard(page, { at: Date.parse(iso), storage: { 'velto-pinned': '["Asia/Kolkata"]' } });
      await openPlanner(page);
      await chooseSpan(page, base, reach);
      await referenceCell(page, base).focus();
      await page.keyboard.press(key);
      await nextFrames(page);
      expect(await selectedColumns(page)).toEqual([after, after]);
    });
  }
});

test('keyboard only: choose, widen, add to the calendar and copy', async ({ page, context }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const AT = Date.parse('2027-01-05T15:20:00Z');
  await openBoard(page, { at: AT, storage: { 'velto-pinned': '["America/New_York"]' } });
  await page.locator('#drag-area').focus();
  await page.keyboard.press('Control+m');
  await expect(page.getByRole('grid', { name: 'Meeting planner' })).toBeVisible();
  const focused = () => page.evaluate(() => document.activeElement.getAttribute('aria-label'));
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('Enter');
  await nextFrames(page);
  // [key, the cell focused afterwards, the words for the span]
  const moves = [
    ['Shift+ArrowRight', 'London, 15:00 Tue, working', 'Chosen 14:00-16:00'],
    ['Shift+ArrowRight', 'London, 16:00 Tue, working', 'Chosen 14:00-17:00'],
    ['Shift+ArrowLeft', 'London, 15:00 Tue, working', 'Chosen 14:00-16:00'],
    ['ArrowDown', 'New York, 10:00 Tue, working', 'Chosen 14:00-16:00'],
    ['Shift+ArrowRight', 'New York, 11:00 Tue, working', 'Chosen 14:00-17:00'],
  ];
  for (const [key, cell, words] of moves) {
    await page.keyboard.press(key);
    expect(await focused(), key).toBe(cell);
    await expect(page.locator('#planner-span')).toHaveText(words);
  }
  for (let i = 0; i < 12; i += 1) await page.keyboard.press('Shift+ArrowRight');
  await expect(page.locator('#planner-span'), 'the span stops at the day\'s end').toHaveText('Chosen 14:00-00:00');
  for (let i = 0; i < 9; i += 1) await page.keyboard.press('Shift+ArrowLeft');
  await expect(page.locator('#planner-span')).toHaveText('Chosen 14:00-15:00');

  await page.keyboard.press('Shift+Tab');
  await expect(page.getByRole('button', { name: 'Copy Meeting Time' })).toBeFocused();
  await page.keyboard.press('Enter');
  expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(
    'Tue 5 Jan, 14:00-15:00 London\nTue 5 Jan, 09:00-10:00 New York');
  await page.keyboard.press('Shift+Tab');
  await expect(page.getByRole('button', { name: 'Add to Calendar' })).toBeFocused();
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
  expect(download.suggestedFilename()).toBe('meeting-2027-01-05-1400.ics');
  const [event] = readCalendar(readFileSync(await download.path())).events;
  expect([event.dtstart, event.dtend]).toEqual(['2027-01-05T14:00:00Z', '2027-01-05T15:00:00Z']);
  await page.keyboard.press('Shift+Tab');
  await expect(page.getByRole('button', { name: 'Copy for Chat' })).toBeFocused();
  await page.keyboard.press(' ');
  expect(await page.evaluate(() => navigator.clipboard.readText())).toBe('14:00-15:00 London / 09:00-10:00 New York');
});

test.describe('Add to Calendar in the native window', () => {
  // A host whose calendar operation answers as `window.calendarAnswer` says ('ok' or an error's
  // words), recording what the page sent.
  const host = () => {
    window.calendarCalls = [];
    Object.defineProperty(window, 'skiff', {
      value: Object.freeze({
        invoke: (op, args) => {
          if (op !== 'skiff:calendar.add_event') return Promise.reject(`Command ${op} not allowed by ACL`);
          window.calendarCalls.push({ op, args });
          return window.calendarAnswer === 'ok' ? Promise.resolve(null) : Promise.reject(window.calendarAnswer);
        },
        window: Object.freeze({ current: () => Object.freeze({}) }),
      }),
      writable: false,
      configurable: false,
    });
  };
  // [case, the host's answer, the words the page shows]
  const cases = [
    ['the calendar takes it', 'ok', ''],
    ['no app opens calendar files', 'no application opens text/calendar',
      'No app on this desktop opens calendar files. Copy Meeting Time puts the times on the clipboard instead.'],
    ['the host refuses', 'Command skiff:calendar.add_event not allowed by ACL',
      'The calendar could not take the meeting. Copy Meeting Time puts the times on the clipboard instead.'],
  ];
  for (const [name, answer, words] of cases) {
    test(name, async ({ page }) => {
      await page.addInitScript((value) => { window.calendarAnswer = value; }, answer);
      const downloads = [];
      page.on('download', (download) => downloads.push(download));
      await openBoard(page, { at: Date.parse('2027-01-05T10:00:00Z'), init: host, storage: { 'velto-pinned': '["Asia/Tokyo"]' } });
      await openPlanner(page);
      await chooseSpan(page, 14, 15);
      await page.getByRole('button', { name: 'Add to Calendar' }).click();
      await expect.poll(() => page.evaluate(() => window.calendarCalls.length)).toBe(1);
      const [call] = await page.evaluate(() => window.calendarCalls);
      expect(call.op).toBe('skiff:calendar.add_event');
      expect(Object.keys(call.args).sort(), 'the event\'s fields and nothing else').toEqual(['description', 'end', 'start', 'summary']);
      expect(call.args).toMatchObject({ start: Date.parse('2027-01-05T14:00:00Z'), end: Date.parse('2027-01-05T16:00:00Z'), summary: 'Meeting' });
      expect(call.args.description).toBe(`Tue 5 Jan, 14:00-16:00 London\n${tzDate('Asia/Tokyo', Date.parse('2027-01-05T14:00:00Z'), '%a %-d %b')}, 23:00-Wed 6 Jan, 01:00 Tokyo`);
      await expect(page.locator('#planner-note')).toHaveText(words);
      await expect(page.locator('#planner-note'), 'the words are announced').toHaveAttribute('role', 'status');
      expect(downloads, 'the window never downloads').toEqual([]);
    });
  }
});
