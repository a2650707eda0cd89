import { test, expect } from '@playwright/test';
import { openBoard, baseTime, pulses, nextFrames, showRow } from './helpers.mjs';

const T0 = Date.parse('2024-01-15T12:00:10Z');
const MIN = 60000;
const HOUR = 3600000;

async function timeCentre(page) {
  const box = await page.locator('#main-time').boundingBox();
  return { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) };
}

test('each step moves the base time 0.4 of a minute, or of an hour with Shift, per pixel, and pulses on crossings', async ({ page }) => {
  await openBoard(page, { at: T0, touchHost: true });
  const { x, y } = await timeCentre(page);
  await page.mouse.move(x, y);
  await page.mouse.down();
  // [pointer x relative to the press, Shift held, change of the base time, pulses of that step]
  const steps = [
    [1, false, 0, []],
    [2, false, 48 * 1000, []],
    [4, false, 48 * 1000, ['LIGHT']],
    [14, false, 4 * MIN, ['LIGHT']],
    [16, true, 48 * MIN, ['LIGHT']],
    [18, true, 48 * MIN, ['HEAVY']],
    [8, false, -4 * MIN, ['LIGHT']],
    [-2, true, -4 * HOUR, ['HEAVY']],
  ];
  let expected = T0;
  for (const [dx, shift, change, pulsed] of steps) {
    if (shift) await page.keyboard.down('Shift');
    await page.mouse.move(x + dx, y);
    if (shift) await page.keyboard.up('Shift');
    expected += change;
    expect(await baseTime(page), `step to ${dx}px`).toBe(expected);
    expect(await pulses(page), `pulses of the step to ${dx}px`).toEqual(pulsed);
  }
  await page.mouse.up();
  await nextFrames(page);
  // 12:00:10 + 48 s + 48 s + 4 min + 96 min - 4 min - 4 h = 09:37:46: the clocks show its minute.
  await expect(page.locator('#main-time')).toHaveText('09:37');
  expect((await showRow(page, 'Asia/Tokyo')).time).toBe('18:37');
});

test('a scrub follows the pointer off the area and ends on release anywhere', async ({ page }) => {
  await openBoard(page, { at: T0 });
  const { x, y } = await timeCentre(page);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + 10, 600);
  expect(await baseTime(page)).toBe(T0 + 4 * MIN);
  await page.mouse.up();
  await page.mouse.move(x + 60, 600);
  expect(await baseTime(page)).toBe(T0 + 4 * MIN);
});

test('the primary and middle buttons scrub, the secondary one does not', async ({ page }) => {
  await openBoard(page, { at: T0 });
  const { x, y } = await timeCentre(page);
  let expected = T0;
  for (const [button, scrubs] of [['left', true], ['middle', true], ['right', false]]) {
    await page.mouse.move(x, y);
    await page.mouse.down({ button });
    await page.mouse.move(x + 10, y);
    await page.mouse.up({ button });
    if (scrubs) expected += 4 * MIN;
    expect(await baseTime(page), button).toBe(expected);
  }
});

test.describe('touch', () => {
  test.use({ hasTouch: true });

  test('a touch drag scrubs and lifting the finger ends it', async ({ page }) => {
    await openBoard(page, { at: T0, touchHost: true });
    const { x, y } = await timeCentre(page);
    const cdp = await page.context().newCDPSession(page);
    const touch = (type, px, py = y) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x: px, y: py }],
    });
    await touch('touchStart', x);
    // The engine holds back moves inside its touch slop, so the first step travels 25 px.
    await touch('touchMove', x - 25);
    expect(await baseTime(page)).toBe(T0 - 10 * MIN);
    await touch('touchMove', x - 35);
    expect(await baseTime(page)).toBe(T0 - 14 * MIN);
    expect(await pulses(page)).toEqual(['HEAVY', 'LIGHT']);
    await touch('touchEnd');
    await touch('touchStart', x, 500);
    await touch('touchMove', x + 50, 500);
    await touch('touchEnd');
    expect(await baseTime(page), 'a touch that starts outside the area scrubs nothing').toBe(T0 - 14 * MIN);
  });
});

test('Reset brings every clock in view back to now with a medium pulse', async ({ page }) => {
  await openBoard(page, { at: T0, touchHost: true });
  await showRow(page, 'Asia/Tokyo');
  const { x, y } = await timeCentre(page);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.keyboard.down('Shift');
  await page.mouse.move(x + 20, y);
  await page.keyboard.up('Shift');
  await page.mouse.up();
  await nextFrames(page);
  await expect(page.locator('#main-time')).toHaveText('20:00');
  await pulses(page);

  await page.locator('#reset-now').click();
  const now = await page.evaluate(() => Date.now());
  expect(await baseTime(page)).toBe(now);
  expect(await pulses(page)).toEqual(['MEDIUM']);
  await expect(page.locator('#main-time')).toHaveText('12:00');
  await expect(page.locator('#time-tz-Asia-Tokyo')).toHaveText('21:00');
});
