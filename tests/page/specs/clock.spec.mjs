import { test, expect } from '@playwright/test';
import { openBoard, baseTime, nextFrames } from './helpers.mjs';

async function scrubBy(page, pixels) {
  const box = await page.locator('#main-time').boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + pixels, y);
  await page.mouse.up();
  await nextFrames(page);
}

test.describe('header date says "Today, " only on the machine\'s current day', () => {
  // [start, scrub in pixels (0.4 min each), header date afterwards]
  const cases = [
    ['2024-01-15T23:55:00Z', 0, 'Today, Monday 15 Jan'],
    ['2024-01-15T23:55:00Z', 15, 'Tuesday 16 Jan'],
    ['2024-01-16T00:03:00Z', -10, 'Monday 15 Jan'],
    ['2024-01-16T00:03:00Z', -5, 'Today, Tuesday 16 Jan'],
  ];
  for (const [start, pixels, header] of cases) {
    test(`${start} scrubbed ${pixels}px`, async ({ page }) => {
      await openBoard(page, { at: Date.parse(start) });
      if (pixels) await scrubBy(page, pixels);
      await expect(page.locator('#main-date')).toHaveText(header);
    });
  }
});

test('the minute tick adds exactly one minute at each minute boundary of the machine clock', async ({ page }) => {
  const t0 = Date.parse('2024-01-15T12:00:30Z');
  await openBoard(page, { at: t0 });
  await expect(page.locator('#main-time')).toHaveText('12:00');

  await page.clock.runFor(29999);
  await expect(page.locator('#main-time')).toHaveText('12:00');
  await page.clock.runFor(1);
  await expect(page.locator('#main-time')).toHaveText('12:01');
  expect(await baseTime(page), 'seconds are kept, not rounded').toBe(t0 + 60000);

  // A base time scrubbed two hours ahead stays two hours ahead through later ticks.
  await page.keyboard.down('Shift');
  await scrubBy(page, 5);
  await page.keyboard.up('Shift');
  const lead = async () => await baseTime(page) - await page.evaluate(() => Date.now());
  const leadAfterScrub = await lead();
  await page.clock.runFor(120000);
  await expect(page.locator('#main-time')).toHaveText('14:03');
  expect(await lead()).toBe(leadAfterScrub);
});

test('minutes the timer misses are not made up until Reset', async ({ page }) => {
  await openBoard(page, { at: Date.parse('2024-01-15T12:00:30Z') });
  await page.clock.fastForward('05:00');
  await expect(page.locator('#main-time')).toHaveText('12:01');
  await page.locator('#reset-now').click();
  await expect(page.locator('#main-time')).toHaveText('12:05');
});
