import { test, expect } from '@playwright/test';
import { openBoard, baseTime, pulses, openRenameFor } from './helpers.mjs';

const AT = Date.parse('2024-01-15T14:05:00Z');

async function scrubAhead(page) {
  const box = await page.locator('#main-time').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2 + 50, box.y + box.height / 2, { steps: 5 });
  await page.mouse.up();
  // The scrub's own pulses are not what the shortcuts are checked for.
  await page.evaluate(() => window.pulses?.splice(0));
}

async function isReset(page) {
  return (await baseTime(page)) === (await page.evaluate(() => Date.now()));
}

test.describe('desktop mode', () => {
  test('F focuses the search without typing, R resets, Ctrl+F focuses with a pulse', async ({ page }) => {
    await openBoard(page, { at: AT, touchHost: true });
    const search = page.locator('#search-input');
    await page.keyboard.press('f');
    await expect(search).toBeFocused();
    await expect(search).toHaveValue('');
    expect(await pulses(page)).toEqual([]);

    await page.locator('#main-date').click();
    await scrubAhead(page);
    await page.keyboard.press('Shift+R');
    expect(await isReset(page)).toBe(true);
    expect(await pulses(page)).toEqual(['MEDIUM']);

    await page.locator('#main-date').click();
    await page.keyboard.press('Control+f');
    await expect(search).toBeFocused();
    expect(await pulses(page)).toEqual(['LIGHT']);
  });

  test('typing f or r into a field types the letter and fires nothing', async ({ page }) => {
    await openBoard(page, { at: AT });
    await scrubAhead(page);
    await page.locator('#search-input').click();
    await page.keyboard.type('fr');
    await expect(page.locator('#search-input')).toHaveValue('fr');
    await page.locator('#search-input').fill('');
    await openRenameFor(page, 'Asia/Tokyo');
    await page.keyboard.type('rf');
    await expect(page.locator('#rename-input')).toHaveValue('rf');
    expect(await isReset(page)).toBe(false);
  });

  test('Ctrl+F moves the focus from the rename dialog to the search, leaving the dialog open', async ({ page }) => {
    await openBoard(page, { at: AT });
    await openRenameFor(page, 'Asia/Tokyo');
    await page.keyboard.press('Control+f');
    await expect(page.locator('#search-input')).toBeFocused();
    await expect(page.locator('#rename-overlay')).toHaveClass(/active/);
  });
});

test.describe('outside desktop mode', () => {
  test.use({ viewport: { width: 800, height: 700 } });

  test('F and R alone do nothing; Ctrl+F still focuses the search', async ({ page }) => {
    await openBoard(page, { at: AT });
    await scrubAhead(page);
    await page.keyboard.press('f');
    await page.keyboard.press('r');
    await expect(page.locator('#search-input')).not.toBeFocused();
    expect(await isReset(page)).toBe(false);
    await page.keyboard.press('Control+f');
    await expect(page.locator('#search-input')).toBeFocused();
  });
});

test.describe('inside the native window', () => {
  for (const width of [1200, 800]) {
    test.describe(`${width} px wide`, () => {
      test.use({ viewport: { width, height: 700 } });
      test('Ctrl+R resets the time instead of reloading, even while typing', async ({ page }) => {
        await openBoard(page, { at: AT, bridge: true });
        await page.evaluate(() => { window.sameDocument = true; });
        await scrubAhead(page);
        await page.locator('#search-input').click();
        await page.evaluate(() => window.addEventListener('keydown', (e) => {
          if (e.key === 'r') window.reloadPrevented = e.defaultPrevented;
        }));
        await page.keyboard.press('Control+r');
        expect(await page.evaluate(() => window.reloadPrevented)).toBe(true);
        expect(await isReset(page)).toBe(true);
        await expect(page.locator('#search-input')).toHaveValue('');
        expect(await page.evaluate(() => window.sameDocument)).toBe(true);
      });
    });
  }
});
