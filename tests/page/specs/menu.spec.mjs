import { test, expect } from '@playwright/test';
import { openBoard, openMenu, rowId, stored, pulses, nextFrames, listedZone } from './helpers.mjs';

const AT = Date.parse('2024-01-15T14:05:00Z');

async function menuBox(page) {
  return page.evaluate(() => {
    const menu = document.getElementById('custom-cm');
    return { left: menu.offsetLeft, top: menu.offsetTop, w: menu.offsetWidth, h: menu.offsetHeight };
  });
}

async function clipboardText(page) {
  return page.evaluate(() => navigator.clipboard.readText());
}

test('the menu opens at the pointer and keeps 12 px inside every edge it would cross', async ({ page }) => {
  await openBoard(page, { at: AT });
  await page.locator('#tz-Asia-Tokyo').scrollIntoViewIfNeeded();
  const row = await page.locator('#tz-Asia-Tokyo').boundingBox();
  await page.mouse.click(300, row.y + 10, { button: 'right' });
  await nextFrames(page);
  const { w, h, ...at } = await menuBox(page);
  expect(at).toEqual({ left: 300, top: Math.round(row.y + 10) });
  await expect(page.locator('#custom-cm')).toHaveClass(/active/);

  // [requested point, where the menu's top-left corner lands]
  const cases = [
    [[1190, 300], [1200 - w - 12, 300]],
    [[400, 690], [400, 700 - h - 12]],
    [[5, 3], [12, 12]],
    [[1200 - w, 700 - h], [1200 - w, 700 - h]],
  ];
  for (const [[x, y], [left, top]] of cases) {
    await page.evaluate(([px, py]) => boardForTests.openMenu('Asia/Tokyo', px, py), [x, y]);
    const box = await menuBox(page);
    expect({ left: box.left, top: box.top }, `requested at ${x},${y}`).toEqual({ left, top });
  }
});

test('the pin item names what it will do, and an open menu moves to the next row without closing', async ({ page }) => {
  await openBoard(page, { at: AT, storage: { 'velto-pinned': '["Asia/Tokyo"]' } });
  await openMenu(page, 'Asia/Tokyo');
  await expect(page.locator('#cm-pin-text')).toHaveText('Unpin City');
  const first = await menuBox(page);
  await page.locator(`#${rowId('Africa/Accra')}`).click({ button: 'right', position: { x: 500, y: 20 } });
  await expect(page.locator('#cm-pin-text')).toHaveText('Pin City');
  await expect(page.locator('#custom-cm')).toHaveClass(/active/);
  expect((await menuBox(page)).top).not.toBe(first.top);

  await page.locator('#cm-pin').click();
  expect(await stored(page, 'velto-pinned')).toBe('["Asia/Tokyo","Africa/Accra"]');
  await page.clock.runFor(300);
  await expect(page.locator('#custom-cm')).toBeHidden();
});

test('presses outside close the menu, except the secondary button; a right-click right after a press still opens it', async ({ page }) => {
  await openBoard(page, { at: AT });
  for (const [button, closes] of [['right', false], ['middle', true], ['left', true]]) {
    await openMenu(page, 'Asia/Tokyo');
    await page.mouse.click(600, 60, { button });
    await page.clock.runFor(300);
    if (closes) await expect(page.locator('#custom-cm'), button).toBeHidden();
    else await expect(page.locator('#custom-cm'), button).toHaveClass(/active/);
  }

  await openMenu(page, 'Asia/Tokyo');
  await page.mouse.click(600, 60);
  await page.clock.runFor(100);
  await openMenu(page, 'Europe/Paris');
  await page.clock.runFor(400);
  await expect(page.locator('#custom-cm')).toBeVisible();
  await expect(page.locator('#custom-cm')).toHaveClass(/active/);
});

test('a right-click off the rows opens nothing and never the engine menu', async ({ page }) => {
  await openBoard(page, { at: AT });
  await page.locator('#main-time').click({ button: 'right' });
  await page.evaluate(() => { const list = document.getElementById('tz-list'); list.scrollTop = list.scrollHeight; });
  const list = await page.locator('#tz-list').boundingBox();
  await page.mouse.click(600, list.y + list.height - 10, { button: 'right' });
  await nextFrames(page);
  await expect(page.locator('#custom-cm')).toBeHidden();
  expect(await page.evaluate(() => {
    const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    document.getElementById('main-time').dispatchEvent(event);
    return event.defaultPrevented;
  })).toBe(true);
});

test('Pop Out Window opens the zone where the menu was asked for', async ({ page }) => {
  await openBoard(page, { at: AT });
  await page.evaluate(() => boardForTests.openMenu('Asia/Tokyo', 1190, 400));
  await nextFrames(page);
  await page.locator('#cm-popout').click();
  const win = page.locator('.floating-window');
  await expect(win).toHaveCount(1);
  expect(await win.evaluate((el) => [el.style.left, el.style.top])).toEqual(['1085px', '300px']);
});

test.describe('Copy Time', () => {
  test.use({ permissions: ['clipboard-read', 'clipboard-write'] });

  test('copies the reference zone and the chosen zone by city name at the base time', async ({ page }) => {
    await openBoard(page, { at: AT, touchHost: true, storage: { 'velto-labels': '{"America/New_York":"Big Apple"}' } });
    const copy = async (tz) => {
      await openMenu(page, tz);
      await page.locator('#cm-copy').click();
      return clipboardText(page);
    };
    expect(await copy('America/New_York')).toBe('London: 14:05 - New York: 09:05');
    expect(await pulses(page)).toEqual(['LIGHT']);
    expect(await copy('Europe/London')).toBe('London: 14:05 - London: 14:05');
    const kolkata = await listedZone(page, 'Asia/Kolkata', 'Asia/Calcutta');
    expect(await copy(kolkata), 'the zone goes by today\'s name').toBe('London: 14:05 - Kolkata: 19:35');

    const box = await page.locator('#main-time').boundingBox();
    await page.mouse.move(box.x + 50, box.y + 20);
    await page.mouse.down();
    await page.mouse.move(box.x + 60, box.y + 20);
    await page.mouse.up();
    expect(await copy('America/New_York')).toBe('London: 14:09 - New York: 09:09');
    await expect(page.locator('#tz-list textarea')).toHaveCount(0);
    expect(await page.locator('textarea').count()).toBe(0);
  });

  test('falls back to the asynchronous clipboard when the copy command is refused', async ({ page }) => {
    await openBoard(page, { at: AT, init: () => { document.execCommand = () => false; } });
    await openMenu(page, 'America/New_York');
    await page.locator('#cm-copy').click();
    await expect.poll(() => clipboardText(page)).toBe('London: 14:05 - New York: 09:05');
  });
});

test.describe('outside desktop mode', () => {
  test.use({ viewport: { width: 800, height: 700 } });

  test('a right-click opens nothing and Pop Out Window only closes the menu', async ({ page }) => {
    await openBoard(page, { at: AT });
    await page.locator('#tz-Asia-Tokyo').click({ button: 'right' });
    await nextFrames(page);
    await expect(page.locator('#custom-cm')).toBeHidden();

    await page.evaluate(() => boardForTests.openMenu('Asia/Tokyo', 100, 300));
    await nextFrames(page);
    await page.locator('#cm-popout').click();
    await page.clock.runFor(300);
    await expect(page.locator('#custom-cm')).toBeHidden();
    await expect(page.locator('.floating-window')).toHaveCount(0);
  });
});
