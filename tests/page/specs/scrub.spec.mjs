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

  // Touches are dispatched by the page itself: the engine holds back real moves inside its touch slop.
  async function touch(page, type, target, x) {
    await page.evaluate(([kind, selector, px]) => {
      const el = document.querySelector(selector);
      const point = new Touch({ identifier: 1, target: el, clientX: px, clientY: 100 });
      const touches = kind === 'touchend' ? [] : [point];
      el.dispatchEvent(new TouchEvent(kind, { bubbles: true, cancelable: true, touches, changedTouches: [point] }));
    }, [type, target, x]);
  }

  test('a touch drag scrubs and lifting the finger ends it', async ({ page }) => {
    await openBoard(page, { at: T0, touchHost: true });
    await touch(page, 'touchstart', '#main-time', 600);
    await touch(page, 'touchmove', '#tz-list', 601);
    expect(await baseTime(page)).toBe(T0);
    await touch(page, 'touchmove', '#tz-list', 610);
    expect(await baseTime(page)).toBe(T0 + 4 * MIN);
    expect(await pulses(page)).toEqual(['LIGHT']);
    await touch(page, 'touchend', '#tz-list', 610);
    await touch(page, 'touchmove', '#tz-list', 700);
    await touch(page, 'touchstart', '#tz-list', 700);
    await touch(page, 'touchmove', '#tz-list', 800);
    expect(await baseTime(page), 'only a touch that starts on the time scrubs').toBe(T0 + 4 * MIN);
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
