import { test, expect } from '@playwright/test';
import { openBoard, listedZone, rowId, openRenameFor, nextFrames, collectPageErrors, popOut } from './helpers.mjs';

const AT = Date.parse('2024-01-15T14:05:00Z');

function windowOf(page, name) {
  return page.locator('.floating-window', { has: page.locator('.fw-city-name', { hasText: name }) });
}

async function zIndex(locator) {
  return locator.evaluate((el) => el.style.zIndex);
}

test('a double click pops a zone out once; windows stack in the order they are created or pressed', async ({ page }) => {
  await openBoard(page, { at: AT });
  await popOut(page, 'Asia/Tokyo');
  await popOut(page, 'Europe/Paris');
  const tokyo = windowOf(page, 'Tokyo');
  const paris = windowOf(page, 'Paris');
  await expect(tokyo).toHaveClass(/active/);
  expect([await zIndex(tokyo), await zIndex(paris)]).toEqual(['1001', '1002']);
  await expect(tokyo.locator('.fw-header span').first()).toHaveText('Asia');
  await expect(tokyo.locator('.fw-time-val')).toHaveText('23:05');

  await tokyo.locator('.fw-header').click({ position: { x: 20, y: 10 } });
  expect(await zIndex(tokyo)).toBe('1003');
  await popOut(page, 'Europe/Paris');
  await expect(page.locator('.floating-window')).toHaveCount(2);
  expect(await zIndex(paris)).toBe('1004');
});

test('windows show the difference from the reference zone in hours and minutes', async ({ page }) => {
  await openBoard(page, { at: AT });
  const cases = [
    [await listedZone(page, 'Asia/Kolkata', 'Asia/Calcutta'), 'Kolkata', '+5:30 Hours'],
    ['America/St_Johns', 'St Johns', '-3:30 Hours'],
    ['Europe/Paris', 'Paris', '+1 Hours'],
    ['Africa/Abidjan', 'Abidjan', 'Local Time'],
  ];
  for (const [i, [tz, city, offset]] of cases.entries()) {
    // Each window opens where its row was clicked, so the next click goes beside it.
    await popOut(page, tz, { x: 150 + i * 250, y: 30 });
    await expect(windowOf(page, city).locator('.fw-offset-val'), tz).toHaveText(offset);
  }
  await expect(page.locator('.fw-offset-val').first()).toHaveCSS('text-transform', 'uppercase');
});

test('windows follow the base time, drag by their header and close with a fade', async ({ page }) => {
  await openBoard(page, { at: AT });
  await popOut(page, 'Asia/Tokyo');
  const tokyo = windowOf(page, 'Tokyo');
  const time = await page.locator('#main-time').boundingBox();
  await page.mouse.move(time.x + 40, time.y + 20);
  await page.mouse.down();
  await page.mouse.move(time.x + 65, time.y + 20);
  await page.mouse.up();
  await nextFrames(page);
  await expect(tokyo.locator('.fw-time-val')).toHaveText('23:15');

  const position = () => tokyo.evaluate((el) => [parseFloat(el.style.left), parseFloat(el.style.top)]);
  const [left, top] = await position();
  const header = await tokyo.locator('.fw-header').boundingBox();
  await page.mouse.move(header.x + 30, header.y + 10);
  await page.mouse.down();
  await page.mouse.move(header.x + 130, header.y + 60);
  await page.mouse.up();
  await page.mouse.move(header.x + 300, header.y + 300);
  expect(await position()).toEqual([left + 100, top + 50]);

  const close = tokyo.locator('.fw-close');
  const at = await tokyo.evaluate((el) => [el.style.left, el.style.top]);
  const box = await close.boundingBox();
  await page.mouse.move(box.x + 4, box.y + 4);
  await page.mouse.down();
  await page.mouse.move(box.x + 80, box.y + 80);
  await page.mouse.up();
  expect(await tokyo.evaluate((el) => [el.style.left, el.style.top]), 'a press on × moves nothing').toEqual(at);
  await close.click();
  await page.clock.runFor(299);
  await expect(tokyo).toHaveClass(/closing/);
  await page.clock.runFor(1);
  await expect(page.locator('.floating-window')).toHaveCount(0);
  await popOut(page, 'Asia/Tokyo');
  await expect(page.locator('.floating-window')).toHaveCount(1);
});

test('a window keeps the name it was opened with and shows a label as text', async ({ page }) => {
  const errors = collectPageErrors(page);
  await openBoard(page, { at: AT, storage: { 'velto-labels': '{"Asia/Tokyo":"<img src=x onerror=alert(1)>"}' } });
  await popOut(page, 'Asia/Tokyo');
  await expect(page.locator('.fw-city-name')).toHaveText('<img src=x onerror=alert(1)>');
  await expect(page.locator('.floating-window img')).toHaveCount(0);

  await openRenameFor(page, 'Asia/Tokyo');
  await page.locator('#rename-input').fill('Work');
  await page.locator('#rename-input').press('Enter');
  await page.clock.runFor(300);
  await expect(page.locator('.fw-city-name')).toHaveText('<img src=x onerror=alert(1)>');
  await page.locator('.fw-close').click();
  await page.clock.runFor(300);
  await popOut(page, 'Asia/Tokyo');
  await expect(page.locator('.fw-city-name')).toHaveText('Work');
  expect(errors).toEqual([]);
});

test('a zone without a slash names its window by the whole identifier', async ({ page }) => {
  await openBoard(page, {
    at: AT,
    init: () => {
      const original = Intl.supportedValuesOf;
      Intl.supportedValuesOf = (key) => (key === 'timeZone' ? [...original(key), 'UTC'] : original(key));
    },
  });
  await popOut(page, 'UTC');
  await expect(page.locator('.fw-header span').first()).toHaveText('UTC');
  await expect(page.locator('.fw-city-name')).toHaveText('UTC');
  await expect(page.locator('#tz-UTC .tz-name')).toHaveText('');
});

test('leaving desktop mode removes every window and hides the menu and the dialog at once', async ({ page }) => {
  await openBoard(page, { at: AT });
  await popOut(page, 'Asia/Tokyo');
  await popOut(page, 'Europe/Paris');
  await openRenameFor(page, 'Asia/Tokyo');
  await page.evaluate(() => boardForTests.openMenu('Asia/Tokyo', 300, 300));
  await nextFrames(page);

  await page.setViewportSize({ width: 1023, height: 700 });
  await expect(page.locator('.floating-window')).toHaveCount(0);
  await expect(page.locator('#custom-cm')).toBeHidden();
  await expect(page.locator('#rename-overlay')).toBeHidden();
  await page.locator(`#${rowId('Asia/Tokyo')}`).dblclick({ position: { x: 400, y: 30 } });
  await expect(page.locator('.floating-window'), 'no windows outside desktop mode').toHaveCount(0);

  await page.setViewportSize({ width: 1024, height: 700 });
  await expect(page.locator('.floating-window'), 'windows do not come back').toHaveCount(0);
  await popOut(page, 'Asia/Tokyo');
  await expect(page.locator('.floating-window')).toHaveCount(1);
});
