import { test, expect } from '@playwright/test';
import { openBoard, showRow, rowId, nextFrames, collectPageErrors, popOut } from './helpers.mjs';

const HOUR = 3600000;

// The hint module loads after the board; a missing hint means nothing until it has.
async function openWithHints(page, at, options = {}) {
  await openBoard(page, { at, ...options });
  await page.waitForFunction(() => boardForTests.loaded().clockChanges);
}

function rowMark(page, tz) {
  return page.locator(`#${rowId(tz)} .change-mark`);
}

async function expectRowHint(page, tz, hint, what) {
  const mark = rowMark(page, tz);
  if (hint === null) {
    await expect(page.locator(`#${rowId(tz)} .change-hint`), what).toHaveCount(0);
    return;
  }
  await expect(mark, what).toHaveAttribute('title', hint);
  await expect(page.locator(`#${rowId(tz)}`).getByRole('img', { name: hint, exact: true }), what).toBeVisible();
  await expect(page.locator(`#${rowId(tz)} .change-text`), what).toHaveText(hint);
  await expect(page.locator(`#${rowId(tz)} .change-text`), what).toBeVisible();
}

// Hand-checked against the tz database: Europe changes at 01:00 UTC on the last Sunday of March and
// October, the US at 02:00 local time, Lord Howe by half an hour, Chile at midnight.
const rowCases = [
  { name: 'clocks going forward', tz: 'Europe/Berlin', at: '2024-03-27T10:00:00Z',
    hint: 'Clocks go forward 1 h on Sun 31 Mar, 02:00' },
  { name: 'clocks going back', tz: 'America/New_York', at: '2024-10-30T12:00:00Z',
    hint: 'Clocks go back 1 h on Sun 3 Nov, 02:00' },
  { name: 'half an hour back', tz: 'Australia/Lord_Howe', at: '2024-04-03T00:00:00Z',
    hint: 'Clocks go back 30 min on Sun 7 Apr, 02:00' },
  { name: 'half an hour forward', tz: 'Australia/Lord_Howe', at: '2024-10-01T00:00:00Z',
    hint: 'Clocks go forward 30 min on Sun 6 Oct, 02:00' },
  { name: 'southern hemisphere going forward in October', tz: 'Australia/Sydney', at: '2024-10-01T00:00:00Z',
    hint: 'Clocks go forward 1 h on Sun 6 Oct, 02:00' },
  { name: 'southern hemisphere going back at midnight', tz: 'America/Santiago', at: '2024-04-03T12:00:00Z',
    hint: 'Clocks go back 1 h on Sun 7 Apr, 00:00' },
  { name: 'a change exactly a week ahead', tz: 'Europe/Berlin', at: '2024-03-24T01:00:00Z',
    hint: 'Clocks go forward 1 h on Sun 31 Mar, 02:00' },
  { name: 'a change a minute more than a week ahead', tz: 'Europe/Berlin', at: '2024-03-24T00:59:00Z', hint: null },
  { name: 'a change at the base time itself', tz: 'Europe/Berlin', at: '2024-03-31T01:00:00Z', hint: null },
  { name: 'a change that has just happened', tz: 'America/New_York', at: '2024-11-03T07:00:00Z', hint: null },
  { name: 'a zone without changes', tz: 'Asia/Tokyo', at: '2024-03-27T10:00:00Z', hint: null },
  { name: 'a zone that gave up daylight saving', tz: 'America/Sao_Paulo', at: '2024-10-30T12:00:00Z', hint: null },
];

for (const { name, tz, at, hint } of rowCases) {
  test(`row hint: ${name} (${tz} at ${at})`, async ({ page }) => {
    const errors = collectPageErrors(page);
    await openWithHints(page, Date.parse(at));
    await showRow(page, tz);
    await expectRowHint(page, tz, hint, `${tz} at ${at}`);
    expect(errors).toEqual([]);
  });
}

const headerCases = [
  { reference: 'Europe/London', at: '2024-10-22T12:00:00Z', hint: 'Clocks go back 1 h on Sun 27 Oct, 02:00' },
  { reference: 'Australia/Lord_Howe', at: '2024-10-01T00:00:00Z', hint: 'Clocks go forward 30 min on Sun 6 Oct, 02:00' },
  { reference: 'Europe/London', at: '2024-07-01T12:00:00Z', hint: null },
  { reference: 'Asia/Kolkata', at: '2024-03-27T10:00:00Z', hint: null },
];

for (const { reference, at, hint } of headerCases) {
  test.describe(() => {
    test.use({ timezoneId: reference });
    test(`header hint for the reference zone ${reference} at ${at}`, async ({ page }) => {
      await openWithHints(page, Date.parse(at));
      const header = page.locator('#header .change-hint');
      if (hint === null) {
        await expect(page.locator('#main-date')).not.toHaveText('—');
        await expect(header).toHaveCount(0);
        return;
      }
      await expect(header.locator('.change-text')).toHaveText(hint);
      await expect(page.locator('#header').getByRole('img', { name: hint, exact: true })).toBeVisible();
      const [date, note] = [await page.locator('#main-date').boundingBox(), await header.boundingBox()];
      expect(note.y, 'the hint sits under the date').toBeGreaterThanOrEqual(date.y + date.height - 1);
      const list = await page.locator('#tz-list').boundingBox();
      expect(note.y + note.height, 'the hint stays inside the header').toBeLessThanOrEqual(list.y);
    });
  });
}

async function shiftScrub(page, pixels) {
  const box = await page.locator('#drag-area').boundingBox();
  const y = box.y + box.height / 2;
  const start = pixels > 0 ? 100 : 1100;
  await page.mouse.move(start, y);
  await page.mouse.down();
  await page.keyboard.down('Shift');
  await page.mouse.move(start + pixels, y);
  await page.keyboard.up('Shift');
  await page.mouse.up();
  await nextFrames(page);
}

test('scrubbing moves the week the hints look at, into a change and past it, both ways', async ({ page }) => {
  await openWithHints(page, Date.parse('2024-10-10T12:00:00Z'), {
    storage: { 'velto-pinned': JSON.stringify(['Europe/Berlin', 'America/New_York']) },
  });
  const berlin = 'Clocks go back 1 h on Sun 27 Oct, 03:00';
  const newYork = 'Clocks go back 1 h on Sun 3 Nov, 02:00';
  await expectRowHint(page, 'Europe/Berlin', null, 'Berlin two weeks before its change');
  await expectRowHint(page, 'America/New_York', null, 'New York three weeks before its change');
  // 600 px with Shift held is ten days. Long jumps both ways leave every earlier search behind.
  const steps = [
    [600, 'Sunday 20 Oct', berlin, null],
    [600, 'Wednesday 30 Oct', null, newYork],
    [600, 'Saturday 9 Nov', null, null],
    [600, 'Tuesday 19 Nov', null, null],
    [-600, 'Saturday 9 Nov', null, null],
    [-600, 'Wednesday 30 Oct', null, newYork],
    [-600, 'Sunday 20 Oct', berlin, null],
  ];
  for (const [pixels, date, berlinHint, newYorkHint] of steps) {
    await shiftScrub(page, pixels);
    await expect(page.locator('#main-date')).toHaveText(date);
    await expectRowHint(page, 'Europe/Berlin', berlinHint, `Berlin on ${date}`);
    await expectRowHint(page, 'America/New_York', newYorkHint, `New York on ${date}`);
  }
});

test('the hint names the wall time the rows pass through at the change', async ({ page }) => {
  await openWithHints(page, Date.parse('2024-03-31T00:50:00Z'),
    { storage: { 'velto-pinned': JSON.stringify(['Europe/Berlin']) } });
  await expectRowHint(page, 'Europe/Berlin', 'Clocks go forward 1 h on Sun 31 Mar, 02:00', 'before the change');
  expect((await showRow(page, 'Europe/Berlin')).time).toBe('01:50');
  await expect(page.locator('#header .change-text')).toHaveText('Clocks go forward 1 h on Sun 31 Mar, 01:00');

  // 25 px without Shift is 10 minutes: the clocks have just gone forward.
  const box = await page.locator('#drag-area').boundingBox();
  const y = box.y + box.height / 2;
  await page.mouse.move(300, y);
  await page.mouse.down();
  await page.mouse.move(325, y);
  await page.mouse.up();
  await nextFrames(page);
  await expect(page.locator(`#time-${rowId('Europe/Berlin')}`)).toHaveText('03:00');
  await expect(page.locator('#main-time')).toHaveText('02:00');
  await expectRowHint(page, 'Europe/Berlin', null, 'after the change');
  await expect(page.locator('#header .change-hint')).toHaveCount(0);
});

test('a floating window shows the marker with the sentence as its tooltip and name', async ({ page }) => {
  await openWithHints(page, Date.parse('2024-03-27T10:00:00Z'));
  await popOut(page, 'Europe/Berlin');
  await popOut(page, 'Asia/Tokyo', { x: 700, y: 30 });
  const hint = 'Clocks go forward 1 h on Sun 31 Mar, 02:00';
  const berlin = page.locator('.floating-window', { hasText: 'Berlin' });
  await expect(berlin.getByRole('img', { name: hint, exact: true })).toBeVisible();
  await expect(berlin.locator('.change-mark')).toHaveAttribute('title', hint);
  await expect(berlin.locator('.change-text')).toBeHidden();
  await expect(page.locator('.floating-window', { hasText: 'Tokyo' }).locator('.fw-time-val')).toHaveText('19:00');
  await expect(page.locator('.floating-window', { hasText: 'Tokyo' }).locator('.change-hint')).toHaveCount(0);
  const mark = await berlin.locator('.change-mark').boundingBox();
  const offset = await berlin.locator('.fw-offset-val').boundingBox();
  expect(Math.abs(mark.y - (offset.y + offset.height)), 'the marker sits by the offset').toBeLessThan(12);
});

test.describe(() => {
  test.use({ viewport: { width: 480, height: 700 } });
  test('a narrow row keeps the marker and its tooltip but not the sentence', async ({ page }) => {
    await openWithHints(page, Date.parse('2024-03-27T10:00:00Z'));
    await showRow(page, 'Europe/Berlin');
    const hint = 'Clocks go forward 1 h on Sun 31 Mar, 02:00';
    await expect(rowMark(page, 'Europe/Berlin')).toHaveAttribute('title', hint);
    await expect(rowMark(page, 'Europe/Berlin')).toBeVisible();
    await expect(page.locator(`#${rowId('Europe/Berlin')} .change-text`)).toBeHidden();
    const row = await page.locator(`#${rowId('Europe/Berlin')}`).boundingBox();
    const time = await page.locator(`#time-${rowId('Europe/Berlin')}`).boundingBox();
    expect(time.x + time.width, 'the time stays inside the row').toBeLessThanOrEqual(row.x + row.width);
  });
});
