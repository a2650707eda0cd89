import { test, expect } from '@playwright/test';
import { openBoard, tzDate, nextFrames, rowId, baseTime, shownRows, collectPageErrors } from './helpers.mjs';

// 21:05 in London.
const AT = Date.parse('2024-01-15T21:05:00Z');
// 09:00 in Tokyo the next morning, as a launcher result names it.
const TOKYO_NINE = Date.parse('2024-01-16T00:00:00Z');

async function send(page, detail) {
  await page.evaluate((value) => window.sendLauncherRequest(value), detail);
  await nextFrames(page);
}

const row = (page, tz) => page.locator(`#${rowId(tz)}`);

test('a result with a time shows its zone marked in view and sets the base time; Reset returns to now', async ({ page }) => {
  await openBoard(page, { at: AT, desktop: true });
  await expect(row(page, 'Pacific/Tahiti')).not.toBeInViewport();
  await send(page, { place: 'Pacific/Tahiti', at: TOKYO_NINE, search: null });
  await expect(row(page, 'Pacific/Tahiti')).toBeInViewport();
  await expect(row(page, 'Pacific/Tahiti')).toHaveClass(/launcher-shown/);
  expect(await baseTime(page)).toBe(TOKYO_NINE);
  await expect(page.locator('#main-time')).toHaveText(tzDate('Europe/London', TOKYO_NINE, '%H:%M'));
  await expect(page.locator(`#time-${rowId('Pacific/Tahiti')}`)).toHaveText(tzDate('Pacific/Tahiti', TOKYO_NINE, '%H:%M'));

  // Only one row is marked at a time, and the next click anywhere clears the mark.
  await send(page, { place: 'Asia/Tokyo', at: null, search: null });
  await expect(row(page, 'Asia/Tokyo')).toHaveClass(/launcher-shown/);
  await expect(row(page, 'Pacific/Tahiti')).not.toHaveClass(/launcher-shown/);
  expect(await baseTime(page), 'a result without a time keeps the base time').toBe(TOKYO_NINE);
  await page.locator('#main-date').click();
  await expect(row(page, 'Asia/Tokyo')).not.toHaveClass(/launcher-shown/);

  const now = await page.evaluate(() => Date.now());
  await page.locator('#reset-now').click();
  const reset = await baseTime(page);
  expect(reset >= now && reset < TOKYO_NINE, 'Reset returns to now').toBe(true);
});

test('the request that opened the window is shown once the list is built', async ({ page }) => {
  await page.addInitScript((at) => { window.waitingRequest = { place: 'Pacific/Tahiti', at, search: null }; }, TOKYO_NINE);
  await openBoard(page, { at: AT, desktop: true });
  await nextFrames(page);
  await expect(row(page, 'Pacific/Tahiti')).toBeInViewport();
  await expect(row(page, 'Pacific/Tahiti')).toHaveClass(/launcher-shown/);
  expect(await baseTime(page)).toBe(TOKYO_NINE);
});

test('a zone hidden by a standing search is shown, and a launched search fills the field', async ({ page }) => {
  await openBoard(page, { at: AT, desktop: true });
  await page.locator('#search-input').fill('berlin');
  await expect(row(page, 'Asia/Tokyo')).toBeHidden();
  await send(page, { place: 'Asia/Tokyo', at: null, search: null });
  await expect(row(page, 'Asia/Tokyo')).toBeInViewport();
  await expect(page.locator('#search-input')).toHaveValue('');

  await send(page, { place: null, at: null, search: 'kolkata' });
  await expect(page.locator('#search-input')).toHaveValue('kolkata');
  await expect(page.locator('#search-input')).toBeFocused();
  expect(await shownRows(page)).toContain('Asia/Calcutta');
  expect(await shownRows(page)).not.toContain('Asia/Tokyo');
});

test('requests the board cannot use change nothing', async ({ page }) => {
  const errors = collectPageErrors(page);
  await openBoard(page, { at: AT, desktop: true });
  const before = await baseTime(page);
  const cases = [
    ['no detail', null],
    ['not an object', 'Asia/Tokyo'],
    ['an unknown zone', { place: 'Mars/Olympus', at: TOKYO_NINE, search: null }],
    ['a zone of another type', { place: ['Asia/Tokyo'], at: TOKYO_NINE, search: null }],
    ['an instant out of range', { place: 'Asia/Tokyo', at: 1e300, search: null }],
    ['Date\'s last instant', { place: 'Europe/London', at: 8.64e15, search: null }],
    ['Date\'s first instant', { place: 'Europe/London', at: -8.64e15, search: null }],
    ['an instant of another type', { place: 'Asia/Tokyo', at: '0', search: null }],
    ['a search too long', { place: null, at: null, search: 'x'.repeat(5000) }],
    ['a search of another type', { place: null, at: null, search: { value: 'x' } }],
  ];
  for (const [name, detail] of cases) {
    await send(page, detail);
    expect(await baseTime(page), name).toBe(before);
    await expect(page.locator('#search-input'), name).toHaveValue('');
  }
  expect(await page.locator('.launcher-shown').count()).toBe(0);
  expect(errors).toEqual([]);
});

// The board shows years 1 to 9999 in every zone: 0001-01-02 to 9999-12-31 00:00 UTC. Past either
// edge a request changes nothing, and the rows keep drawing.
test('a launcher instant is taken up to the edges of the years the board shows, and not a millisecond past', async ({ page }) => {
  const errors = collectPageErrors(page);
  await openBoard(page, { at: AT, desktop: true });
  const first = -62135510400000;
  const last = 253402214400000;
  // [instant, taken, the header's date once taken: London's clock, 1 min 15 s behind UTC in year 1]
  const cases = [
    [last, true, 'Friday 31 Dec'],
    [last + 1, false],
    [first, true, 'Monday 1 Jan'],
    [first - 1, false],
  ];
  for (const [at, taken, date] of cases) {
    await page.locator('#reset-now').click();
    await nextFrames(page);
    const before = await baseTime(page);
    await send(page, { place: 'Pacific/Kiritimati', at, search: null });
    expect(await baseTime(page), String(at)).toBe(taken ? at : before);
    if (taken) await expect(page.locator('#main-date'), String(at)).toContainText(date);
  }
  expect(errors).toEqual([]);
});
