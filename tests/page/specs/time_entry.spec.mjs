import { test, expect } from '@playwright/test';
import {
  openBoard, baseTime, pulses, nextFrames, showRow, openMenu, collectPageErrors, rowId,
} from './helpers.mjs';

// Monday 15 January 2024, 14:05:10 in London (UTC+0).
const AT = Date.parse('2024-01-15T14:05:10Z');

async function openEntryBoard(page, options) {
  await openBoard(page, options);
  // The feature's modules load after the board; the field and the focus stop show they are in.
  await expect(page.locator('#time-entry')).toBeAttached();
  await expect(page.locator('#drag-area')).toHaveAttribute('tabindex', '0');
}

async function clickTime(page) {
  await page.locator('#main-time').click();
  await expect(page.locator('#time-entry')).toBeFocused();
}

// A finger held on a row until the long press fires; touches are dispatched on the row itself.
async function longPress(page, tz) {
  await page.evaluate((id) => {
    const row = document.getElementById(id);
    row.scrollIntoView({ block: 'center' });
    const box = row.getBoundingClientRect();
    const touch = new Touch({ identifier: 1, target: row, clientX: box.left + 300, clientY: box.top + 30 });
    row.dispatchEvent(new TouchEvent('touchstart', {
      bubbles: true, cancelable: true, touches: [touch], targetTouches: [touch], changedTouches: [touch],
    }));
  }, rowId(tz));
  await page.clock.runFor(500);
  await nextFrames(page);
}

async function typeTime(page, text) {
  await page.locator('#time-entry').fill(text);
  await page.keyboard.press('Enter');
  await nextFrames(page);
}

test.describe('typing a time', () => {
  // [typed, base time afterwards (UTC, reference zone London at UTC+0), header time]
  const cases = [
    ['21:30', '2024-01-15T21:30:00Z', '21:30'],
    ['21.30', '2024-01-15T21:30:00Z', '21:30'],
    ['2130', '2024-01-15T21:30:00Z', '21:30'],
    ['930', '2024-01-15T09:30:00Z', '09:30'],
    ['9', '2024-01-15T09:00:00Z', '09:00'],
    ['9pm', '2024-01-15T21:00:00Z', '21:00'],
    ['9:30 PM', '2024-01-15T21:30:00Z', '21:30'],
    ['9 a.m.', '2024-01-15T09:00:00Z', '09:00'],
    ['12am', '2024-01-15T00:00:00Z', '00:00'],
    ['12 pm', '2024-01-15T12:00:00Z', '12:00'],
    ['Noon', '2024-01-15T12:00:00Z', '12:00'],
    ['midnight', '2024-01-15T00:00:00Z', '00:00'],
    ['now', (now) => now, '14:05'],
    ['tomorrow 9am', '2024-01-16T09:00:00Z', '09:00'],
    ['YESTERDAY 23:15', '2024-01-14T23:15:00Z', '23:15'],
    ['today 7', '2024-01-15T07:00:00Z', '07:00'],
    ['fri 9pm', '2024-01-19T21:00:00Z', '21:00'],
    ['Friday 09:00', '2024-01-19T09:00:00Z', '09:00'],
    // The next Monday: today, a Monday, is not "mon".
    ['mon 10:00', '2024-01-22T10:00:00Z', '10:00'],
    ['17 Dec 14:00', '2023-12-17T14:00:00Z', '14:00'],
    ['Dec 17 8:15', '2023-12-17T08:15:00Z', '08:15'],
    ['3 feb 1830', '2024-02-03T18:30:00Z', '18:30'],
    ['2024-03-01 8:00', '2024-03-01T08:00:00Z', '08:00'],
    // A day alone keeps the wall time, seconds and all.
    ['tomorrow', (now) => now + 86400000, '14:05'],
  ];
  test('each accepted form becomes the base time', async ({ page }) => {
    await openEntryBoard(page, { at: AT });
    for (const [typed, instant, header] of cases) {
      await clickTime(page);
      await expect(page.locator('#time-entry')).toHaveValue('14:05');
      expect(await page.locator('#time-entry').evaluate((el) => [el.selectionStart, el.selectionEnd]),
        'the shown time is selected').toEqual([0, 5]);
      const now = await page.evaluate(() => Date.now());
      await typeTime(page, typed);
      const expected = typeof instant === 'function' ? instant(now) : Date.parse(instant);
      expect(new Date(await baseTime(page)).toISOString(), typed).toBe(new Date(expected).toISOString());
      await expect(page.locator('#time-entry'), typed).toBeHidden();
      await expect(page.locator('#main-time'), typed).toHaveText(header);
      await page.locator('#reset-now').click();
    }
  });

  test('the date shown is kept without a day, and every clock follows at once', async ({ page }) => {
    await openEntryBoard(page, { at: AT });
    await showRow(page, 'Asia/Tokyo');
    await page.locator('#drag-area').focus();
    await page.keyboard.press('PageUp');
    await nextFrames(page);
    await expect(page.locator('#main-date')).toHaveText('Tuesday 16 Jan');
    await clickTime(page);
    await typeTime(page, '9:00');
    expect(await baseTime(page)).toBe(Date.parse('2024-01-16T09:00:00Z'));
    await expect(page.locator('#main-date')).toHaveText('Tuesday 16 Jan');
    await expect(page.locator(`#time-${rowId('Asia/Tokyo')}`)).toHaveText('18:00');
    // The minute tick goes on from the typed time, as after a scrub.
    await page.clock.runFor(50 * 1000);
    await expect(page.locator('#main-time')).toHaveText('09:01');
  });

  test('text it cannot read keeps the base time and the field, and says what it reads', async ({ page }) => {
    const errors = collectPageErrors(page);
    await openEntryBoard(page, { at: AT });
    await clickTime(page);
    const field = page.locator('#time-entry');
    const bad = ['', '   ', '25:00', '9:60', '13pm', '24', 'abc', 'tomorrow tomorrow', '9pm 9pm', '30 Feb 9:00',
      '2024-02-30', '0000-01-01', '<b>9</b>', '九時', '٩:٣٠', 'x'.repeat(10000), '9'.repeat(10000), '\u202e21:30',
      'constructor', '__proto__', 'toString', 'hasOwnProperty', '5/12/2026', '29 feb 2027'];
    for (const text of bad) {
      await field.fill(text);
      await page.keyboard.press('Enter');
      await nextFrames(page);
      const label = JSON.stringify(text.slice(0, 20));
      expect(await baseTime(page), label).toBe(AT);
      await expect(field, label).toBeVisible();
      await expect(field, label).toHaveAttribute('aria-invalid', 'true');
      await expect(page.locator('#time-note'), label).toContainText(/21:30|There is no/);
    }
    await field.fill('21:');
    await expect(field, 'typing again clears the mark').not.toHaveAttribute('aria-invalid', 'true');
    await page.keyboard.press('Escape');
    await expect(page.locator('#main-time')).toHaveText('14:05');
    expect(errors).toEqual([]);
  });

  test('Escape and a click elsewhere cancel; a drag never opens the field', async ({ page }) => {
    await openEntryBoard(page, { at: AT });
    await clickTime(page);
    await page.locator('#time-entry').fill('21:30');
    await page.keyboard.press('Escape');
    await expect(page.locator('#time-entry')).toBeHidden();
    await expect(page.locator('#drag-area')).toBeFocused();
    expect(await baseTime(page)).toBe(AT);

    await clickTime(page);
    await page.locator('#time-entry').fill('21:30');
    await page.mouse.click(600, 600);
    await expect(page.locator('#time-entry')).toBeHidden();
    await expect(page.locator('#main-time')).toBeVisible();
    expect(await baseTime(page)).toBe(AT);

    const box = await page.locator('#main-time').boundingBox();
    const x = box.x + box.width / 2;
    const y = box.y + box.height / 2;
    // [pointer travel before the release, opens the field]
    for (const [travel, opens] of [[2, false], [30, false], [1, true]]) {
      await page.mouse.move(x, y);
      await page.mouse.down();
      await page.mouse.move(x + travel, y);
      await page.mouse.up();
      await expect(page.locator('#time-entry'), `travel ${travel}`).toBeVisible({ visible: opens });
      if (opens) await page.keyboard.press('Escape');
    }
  });

  test('letters typed in the field are text, not shortcuts or steps', async ({ page }) => {
    await openEntryBoard(page, { at: AT });
    await clickTime(page);
    await page.keyboard.type('fr');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('PageUp');
    await expect(page.locator('#time-entry')).toBeFocused();
    await expect(page.locator('#time-entry')).toHaveValue('fr');
    expect(await baseTime(page)).toBe(AT);
  });
});

test.describe('Set Time Here…', () => {
  test('sets the wall clock of the row\'s zone on the date that row shows; the others follow', async ({ page }) => {
    await openEntryBoard(page, { at: AT });
    // 14:05 in London is 23:05 on Monday in Tokyo.
    await openMenu(page, 'Asia/Tokyo');
    await page.locator('#cm-set-time').click();
    await expect(page.locator('#time-entry')).toBeFocused();
    await expect(page.locator('#time-entry')).toHaveValue('23:05');
    await expect(page.locator('#local-name')).toHaveText('Time in Tokyo');
    await expect(page.locator('#main-date')).toHaveText('Monday 15 Jan');
    await typeTime(page, '09:00');
    expect(await baseTime(page)).toBe(Date.parse('2024-01-15T00:00:00Z'));
    await expect(page.locator('#local-name')).toHaveText('London');
    await expect(page.locator('#main-time')).toHaveText('00:00');
    expect((await showRow(page, 'America/New_York')).time).toBe('19:00');
    expect((await showRow(page, 'Asia/Tokyo')).time).toBe('09:00');
  });

  test.describe('on a touch screen', () => {
    test.use({ viewport: { width: 800, height: 700 }, hasTouch: true });

    test('the touch host\'s sheet offers it and opens the field for that zone', async ({ page }) => {
      await openEntryBoard(page, { at: AT, touchHost: { sheetIndex: 3 } });
      await longPress(page, 'Asia/Tokyo');
    await expect(page.locator('#time-entry')).toBeFocused();
      await expect(page.locator('#local-name')).toHaveText('Time in Tokyo');
      await typeTime(page, 'noon');
      expect(await baseTime(page)).toBe(Date.parse('2024-01-15T03:00:00Z'));
    });
  });
});

test.describe('clock changes in New York', () => {
  test.use({ timezoneId: 'America/New_York' });

  // [typed, base time afterwards (UTC), header time, a note about a skipped time]
  const cases = [
    ['2024-03-10 02:30', '2024-03-10T07:30:00Z', '03:30', true],
    ['2024-03-10 2:00', '2024-03-10T07:00:00Z', '03:00', true],
    ['2024-03-10 1:59', '2024-03-10T06:59:00Z', '01:59', false],
    ['2024-03-10 3:00', '2024-03-10T07:00:00Z', '03:00', false],
    // Twice that night: the first, still on summer time.
    ['2024-11-03 01:30', '2024-11-03T05:30:00Z', '01:30', false],
    ['2024-11-03 1:00', '2024-11-03T05:00:00Z', '01:00', false],
    ['2024-11-03 2:30', '2024-11-03T07:30:00Z', '02:30', false],
  ];
  test('a skipped time moves forward by the gap, a repeated one takes the first', async ({ page }) => {
    await openEntryBoard(page, { at: Date.parse('2024-03-01T17:00:00Z') });
    for (const [typed, instant, header, noted] of cases) {
      await clickTime(page);
      await typeTime(page, typed);
      expect(new Date(await baseTime(page)).toISOString(), typed).toBe(new Date(instant).toISOString());
      await expect(page.locator('#main-time'), typed).toHaveText(header);
      if (noted) await expect(page.locator('#time-note'), typed).toContainText('is skipped in New York');
      else await expect(page.locator('#time-note'), typed).toHaveText('');
    }
  });

  test('on the change day itself a time without a day is read on that day', async ({ page }) => {
    await openEntryBoard(page, { at: Date.parse('2024-03-10T05:00:00Z') });
    await clickTime(page);
    await typeTime(page, '2:30');
    expect(await baseTime(page)).toBe(Date.parse('2024-03-10T07:30:00Z'));
    await expect(page.locator('#time-note')).toHaveText(
      '02:30 is skipped in New York that day: clocks go forward 1 hour, so 03:30.');
    await clickTime(page);
    await expect(page.locator('#time-note'), 'a new edit clears the note').toHaveText('');
  });

  test('Set Time Here… on a zone of the list resolves that zone\'s gap', async ({ page }) => {
    await openEntryBoard(page, { at: Date.parse('2024-03-10T05:00:00Z') });
    await openMenu(page, 'Europe/London');
    await page.locator('#cm-set-time').click();
    await typeTime(page, '2024-03-31 1:30');
    expect(await baseTime(page)).toBe(Date.parse('2024-03-31T01:30:00Z'));
    await expect(page.locator('#time-note')).toHaveText(
      '01:30 is skipped in London that day: clocks go forward 1 hour, so 02:30.');
  });

  test('Page Up onto the spring-forward day moves past the gap', async ({ page }) => {
    await openEntryBoard(page, { at: Date.parse('2024-03-09T07:30:00Z') });
    await page.locator('#drag-area').focus();
    await page.keyboard.press('PageUp');
    expect(await baseTime(page)).toBe(Date.parse('2024-03-10T07:30:00Z'));
    await page.keyboard.press('PageUp');
    expect(await baseTime(page), '03:30 on the next day is one ordinary day later').toBe(Date.parse('2024-03-11T07:30:00Z'));
  });
});

test.describe('dates with a year', () => {
  // London, 10 June 2026 at 10:20 UTC (11:20 in London). [typed, base time afterwards (UTC)]
  const JUNE = Date.parse('2026-06-10T10:20:00Z');
  const cases = [
    ['25 dec 2026', '2026-12-25T11:20:00Z'],
    ['dec 25 2026', '2026-12-25T11:20:00Z'],
    ['Dec 25, 2026', '2026-12-25T11:20:00Z'],
    ['1 jan 2027', '2027-01-01T11:20:00Z'],
    ['jan 1 2000', '2000-01-01T11:20:00Z'],
    ['29 feb 2028', '2028-02-29T11:20:00Z'],
    ['25 dec 2026 9:30', '2026-12-25T09:30:00Z'],
    ['9pm 25 dec 2026', '2026-12-25T21:00:00Z'],
    ['25/12/2026', '2026-12-25T11:20:00Z'],
    ['12/25/2026', '2026-12-25T11:20:00Z'],
    ['1.1.2027 8:00', '2027-01-01T08:00:00Z'],
    // Far from any date shown, four digits are a time again.
    ['25 dec 2130', '2025-12-25T21:30:00Z'],
  ];
  test('a four-digit year after a date is its year, not a time', async ({ page }) => {
    await openEntryBoard(page, { at: JUNE });
    for (const [typed, instant] of cases) {
      await clickTime(page);
      await typeTime(page, typed);
      // A date alone keeps the seconds of the time shown, which the page clock has moved on.
      const minute = Math.floor(await baseTime(page) / 60000) * 60000;
      expect(new Date(minute).toISOString(), typed).toBe(new Date(instant).toISOString());
      await page.locator('#reset-now').click();
    }
  });

  test('a date that reads two ways, or is not real in its year, is refused with a note', async ({ page }) => {
    await openEntryBoard(page, { at: JUNE });
    // [typed, note]
    const refused = [
      ['5/12/2026', 'Type a time like 21:30'],
      ['29 feb 2027', 'There is no 29 Feb 2027.'],
      ['31/31/2026', 'There is no 31/31/2026.'],
    ];
    for (const [typed, note] of refused) {
      await clickTime(page);
      await typeTime(page, typed);
      expect(await baseTime(page), typed).toBe(JUNE);
      await expect(page.locator('#time-note'), typed).toContainText(note);
      await page.keyboard.press('Escape');
    }
  });
});

// A century either side of the date shown is still a year: "29 feb 2127" with June 2027 shown is a
// date that does not exist, not 29 Feb 2028 at 21:27.
test('a year exactly a century from the date shown is read as its year', async ({ page }) => {
  const JUNE_2027 = Date.parse('2027-06-10T10:20:00Z');
  await openEntryBoard(page, { at: JUNE_2027 });
  await clickTime(page);
  await typeTime(page, '29 feb 2127');
  expect(await baseTime(page)).toBe(JUNE_2027);
  await expect(page.locator('#time-note')).toContainText('There is no 29 Feb 2127.');
  await page.keyboard.press('Escape');
  // [typed, base time afterwards (UTC): 11:20 on London's clock]
  for (const [typed, instant] of [['25 dec 2127', '2127-12-25T11:20:00Z'], ['25 dec 1927', '1927-12-25T11:20:00Z']]) {
    await clickTime(page);
    await typeTime(page, typed);
    const minute = Math.floor(await baseTime(page) / 60000) * 60000;
    expect(new Date(minute).toISOString(), typed).toBe(new Date(instant).toISOString());
    await page.locator('#reset-now').click();
  }
});

test('a day and month alone resolve near the date shown, not near today', async ({ page }) => {
  // Today is 15 Jan 2024; the board shows 20 Nov 2024, so 17 Jan is the coming one of 2025.
  await openEntryBoard(page, { at: AT });
  await clickTime(page);
  await typeTime(page, '2024-11-20 12:00');
  await clickTime(page);
  await typeTime(page, '17 Jan 9:00');
  expect(new Date(await baseTime(page)).toISOString()).toBe('2025-01-17T09:00:00.000Z');
});

test.describe('a later note', () => {
  test.use({ timezoneId: 'America/New_York' });
  test('is not wiped by the timer of the note before it', async ({ page }) => {
    await openEntryBoard(page, { at: Date.parse('2024-03-09T15:00:00Z') });
    await clickTime(page);
    await typeTime(page, 'tomorrow 2:30');
    await expect(page.locator('#time-note')).toContainText('is skipped');
    await page.clock.runFor(3000);
    await clickTime(page);
    await typeTime(page, 'abc');
    await expect(page.locator('#time-note')).toContainText('Type a time like');
    await page.clock.runFor(6000);
    await expect(page.locator('#time-note'), 'the error note outlives the first note\'s timer').toContainText('Type a time like');
  });
});

test.describe('keyboard steps on a night the clocks change by half an hour', () => {
  test.use({ timezoneId: 'Australia/Lord_Howe' });
  // Lord Howe goes back from 02:00 (+11) to 01:30 (+10:30) on 5 Apr 2026, at 15:00 UTC on the 4th.
  // [keys from the first 01:30, base time afterwards (UTC)]
  const steps = [
    [['Shift+ArrowRight'], '2026-04-04T15:30:00Z'],
    [['ArrowRight', 'ArrowRight'], '2026-04-04T15:00:00Z'],
    [['ArrowRight', 'ArrowRight', 'ArrowRight'], '2026-04-04T15:15:00Z'],
    [['Shift+ArrowLeft'], '2026-04-04T14:00:00Z'],
  ];
  test('an hour\'s step lands on the next whole hour of the wall clock', async ({ page }) => {
    const first = Date.parse('2026-04-04T14:30:00Z');
    await openEntryBoard(page, { at: first });
    await page.locator('#drag-area').focus();
    for (const [keys, instant] of steps) {
      for (const key of keys) await page.keyboard.press(key);
      expect(new Date(await baseTime(page)).toISOString(), keys.join(', ')).toBe(new Date(instant).toISOString());
      await page.evaluate((at) => boardForTests.setBaseTime(at), first);
    }
    await nextFrames(page);
  });
});

test.describe('keyboard steps on a night the clocks go forward by half an hour', () => {
  test.use({ timezoneId: 'Australia/Lord_Howe' });
  // Lord Howe goes forward from 02:00 (+10:30) to 02:30 (+11) on 6 Oct 2024, at 15:30 UTC on the
  // 5th: its clock never shows 02:00. [from (UTC), keys, base time afterwards (UTC), header]
  const steps = [
    ['2024-10-05T15:00:00Z', ['Shift+ArrowRight'], '2024-10-05T16:00:00Z', '03:00'],
    ['2024-10-05T16:00:00Z', ['Shift+ArrowLeft'], '2024-10-05T14:30:00Z', '01:00'],
    ['2024-10-05T15:00:00Z', ['ArrowRight', 'ArrowRight'], '2024-10-05T15:30:00Z', '02:30'],
  ];
  test('an hour\'s step over the skipped half hour lands on a whole hour the clock shows', async ({ page }) => {
    await openEntryBoard(page, { at: Date.parse(steps[0][0]) });
    await page.locator('#drag-area').focus();
    for (const [from, keys, instant, shown] of steps) {
      await page.evaluate((at) => boardForTests.setBaseTime(at), Date.parse(from));
      for (const key of keys) await page.keyboard.press(key);
      expect(new Date(await baseTime(page)).toISOString(), `${keys.join(', ')} from ${from}`).toBe(new Date(instant).toISOString());
      await nextFrames(page);
      await expect(page.locator('#main-time'), `${keys.join(', ')} from ${from}`).toHaveText(shown);
    }
  });
});

test.describe('keyboard steps', () => {
  // Reference zone -> [keys from 14:05:10 UTC on 15 Jan 2024, base time afterwards (UTC), pulses].
  const cases = {
    'Europe/London': [
      [['ArrowRight'], '2024-01-15T14:15:00Z', ['LIGHT']],
      [['ArrowUp', 'ArrowUp'], '2024-01-15T14:30:00Z', ['LIGHT', 'LIGHT']],
      [['ArrowLeft'], '2024-01-15T14:00:00Z', ['LIGHT']],
      [['ArrowDown', 'ArrowDown'], '2024-01-15T13:45:00Z', ['LIGHT', 'HEAVY']],
      [['Shift+ArrowRight'], '2024-01-15T15:00:00Z', ['HEAVY']],
      [['Shift+ArrowLeft', 'Shift+ArrowDown'], '2024-01-15T13:00:00Z', ['LIGHT', 'HEAVY']],
      [['PageUp'], '2024-01-16T14:05:10Z', ['HEAVY']],
      [['PageDown', 'PageDown'], '2024-01-13T14:05:10Z', ['HEAVY', 'HEAVY']],
    ],
    // Quarters and hours of the reference zone's own clock, 5:30 and 5:45 ahead of UTC.
    'Asia/Kolkata': [
      [['ArrowRight'], '2024-01-15T14:15:00Z', ['LIGHT']],
      [['Shift+ArrowRight'], '2024-01-15T14:30:00Z', ['LIGHT']],
    ],
    'Asia/Kathmandu': [
      [['Shift+ArrowLeft'], '2024-01-15T13:15:00Z', ['HEAVY']],
      [['ArrowRight'], '2024-01-15T14:15:00Z', ['LIGHT']],
    ],
  };
  for (const [zone, steps] of Object.entries(cases)) {
    test.describe(zone, () => {
      test.use({ timezoneId: zone });
      test('arrows step by wall-clock quarters, Shift by hours, Page keys by days', async ({ page }) => {
        await openEntryBoard(page, { at: AT, touchHost: true });
        await page.keyboard.press('Tab');
        await page.keyboard.press('Tab');
        await expect(page.locator('#drag-area')).toBeFocused();
        for (const [keys, instant, pulsed] of steps) {
          for (const key of keys) await page.keyboard.press(key);
          const label = keys.join(', ');
          expect(new Date(await baseTime(page)).toISOString(), label).toBe(new Date(instant).toISOString());
          expect(await pulses(page), label).toEqual(pulsed);
          await page.evaluate(() => boardForTests.setBaseTime(Date.now()));
        }
      });
    });
  }

  test('Enter opens the field; F and R keep working on the focused area', async ({ page }) => {
    await openEntryBoard(page, { at: AT });
    await page.locator('#drag-area').focus();
    await page.keyboard.press('Enter');
    await expect(page.locator('#time-entry')).toBeFocused();
    await page.keyboard.press('Escape');
    await expect(page.locator('#drag-area')).toBeFocused();
    await page.keyboard.press('ArrowRight');
    await nextFrames(page);
    await expect(page.locator('#main-time')).toHaveText('14:15');
    await page.keyboard.press('r');
    const now = await page.evaluate(() => Date.now());
    expect(await baseTime(page), 'R resets').toBe(now);
    await page.locator('#drag-area').focus();
    await page.keyboard.press('f');
    await expect(page.locator('#search-input')).toBeFocused();
    await page.keyboard.press('ArrowRight');
    expect(await baseTime(page), 'no step while typing in the search').toBe(now);
  });
});

test('the area shows its focus when reached by Tab', async ({ page }) => {
  await openEntryBoard(page, { at: AT });
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await expect(page.locator('#drag-area')).toBeFocused();
  expect(await page.locator('#drag-area').evaluate((el) => getComputedStyle(el).outlineStyle)).toBe('solid');
});
