import { test, expect } from '@playwright/test';
import { openBoard, nextFrames, collectPageErrors } from './helpers.mjs';

const AT = Date.parse('2024-01-15T14:05:00Z');

test.describe('in an ordinary browser', () => {
  for (const width of [1200, 800]) {
    test.describe(`${width} px wide`, () => {
      test.use({ viewport: { width, height: 700 } });
      test('the title bar is absent and the column starts at the top', async ({ page }) => {
        await openBoard(page, { at: AT });
        await expect(page.locator('#titlebar')).toBeHidden();
        await expect(page.locator('.app-container')).toHaveCSS('padding-top', '0px');
        expect((await page.locator('#header').boundingBox()).y).toBe(0);
      });
    });
  }
});

test.describe('inside the native window', () => {
  test('the buttons minimise, toggle maximise and close through the bridge', async ({ page }) => {
    await openBoard(page, { at: AT, bridge: true });
    await expect(page.locator('#titlebar')).toBeVisible();
    await expect(page.locator('#titlebar')).toHaveAttribute('data-skiff-drag', '');
    await expect(page.locator('[data-skiff-drag]')).toHaveCount(1);
    for (const id of ['titlebar-minimize', 'titlebar-maximize', 'titlebar-close']) await page.locator(`#${id}`).click();
    expect(await page.evaluate(() => window.windowOps)).toEqual(['minimize', 'toggleMaximize', 'close']);
  });

  test('a window operation the native side refuses ends quietly', async ({ page }) => {
    const errors = collectPageErrors(page);
    await page.addInitScript(() => {
      const refuse = () => Promise.reject(new Error('Command skiff:window.minimize not allowed by ACL'));
      const handle = { minimize: refuse, toggleMaximize: refuse, close: refuse, startDragging: refuse };
      window.skiff = Object.freeze({ window: { current: () => handle }, invoke: refuse });
    });
    await openBoard(page, { at: AT });
    for (const id of ['titlebar-minimize', 'titlebar-maximize', 'titlebar-close']) await page.locator(`#${id}`).click();
    await page.clock.runFor(100);
    await page.evaluate(() => Promise.resolve());
    expect(errors).toEqual([]);
  });

  test('the close button turns red with a white glyph under the pointer', async ({ page }) => {
    await openBoard(page, { at: AT, bridge: true });
    await page.locator('#titlebar-close').hover();
    await page.clock.runFor(200);
    await expect(page.locator('#titlebar-close')).toHaveCSS('background-color', 'rgb(232, 17, 35)');
    await expect(page.locator('#titlebar-close svg')).toHaveCSS('stroke', 'rgb(255, 255, 255)');
    await page.locator('#titlebar-minimize').hover();
    await page.clock.runFor(200);
    await expect(page.locator('#titlebar-minimize')).toHaveCSS('background-color', 'rgba(0, 0, 0, 0.05)');
  });

  for (const width of [1200, 800]) {
    test.describe(`${width} px wide`, () => {
      test.use({ viewport: { width, height: 700 } });
      test('the column leaves the bar its 32 px', async ({ page }) => {
        await openBoard(page, { at: AT, bridge: true });
        await expect(page.locator('.app-container')).toHaveCSS('padding-top', '32px');
        const bar = await page.locator('#titlebar').boundingBox();
        expect(bar).toEqual({ x: 0, y: 0, width, height: 32 });
        expect((await page.locator('#header').boundingBox()).y).toBe(32);
        await nextFrames(page);
      });
    });
  }
});
