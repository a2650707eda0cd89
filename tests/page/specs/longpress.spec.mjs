import { test, expect } from '@playwright/test';
import { openBoard, stored, pulses, nextFrames, collectPageErrors } from './helpers.mjs';

const AT = Date.parse('2024-01-15T14:05:00Z');

// Touches are dispatched on the row itself: the engine holds back small moves of real touches.
async function touch(page, type, tz, dx = 0, dy = 0) {
  await page.evaluate(([kind, id, ox, oy]) => {
    const row = document.getElementById(id);
    const box = row.getBoundingClientRect();
    const point = { identifier: 1, target: row, clientX: box.left + 300 + ox, clientY: box.top + 30 + oy };
    const touches = kind === 'touchend' ? [] : [new Touch(point)];
    row.dispatchEvent(new TouchEvent(kind, {
      bubbles: true, cancelable: true, touches, targetTouches: touches, changedTouches: [new Touch(point)],
    }));
  }, [type, 'tz-' + tz.replaceAll('/', '-'), dx, dy]);
}

test.describe('long press outside desktop mode', () => {
  test.use({ viewport: { width: 800, height: 700 }, hasTouch: true });

  test('holding 500 ms pulses and opens the menu centred above the touch', async ({ page }) => {
    await openBoard(page, { at: AT, touchHost: true });
    await page.locator('#tz-Asia-Tokyo').scrollIntoViewIfNeeded();
    await touch(page, 'touchstart', 'Asia/Tokyo');
    await page.clock.runFor(499);
    await expect(page.locator('#custom-cm')).toBeHidden();
    await page.clock.runFor(1);
    await nextFrames(page);
    expect(await pulses(page)).toEqual(['MEDIUM']);
    await expect(page.locator('#custom-cm')).toHaveClass(/active/);
    const rowTop = (await page.locator('#tz-Asia-Tokyo').boundingBox()).y;
    const menu = await page.evaluate(() => {
      const el = document.getElementById('custom-cm');
      return { left: el.offsetLeft, top: el.offsetTop, width: el.offsetWidth };
    });
    expect(menu.width).toBe(240);
    expect(menu.left).toBe(400 - 120);
    expect(menu.top).toBe(Math.max(12, Math.round(rowTop + 30 - 120)));
    await expect(page.locator('#cm-pin-text')).toHaveText('Pin City');
  });

  // [what happens before the 500 ms are up, whether the press still fires]
  const cases = [
    ['moving 10 px across', (page) => touch(page, 'touchmove', 'Asia/Tokyo', 10, 0), true],
    ['moving 10 px down', (page) => touch(page, 'touchmove', 'Asia/Tokyo', 0, -10), true],
    ['moving 11 px across', (page) => touch(page, 'touchmove', 'Asia/Tokyo', -11, 0), false],
    ['moving 11 px down', (page) => touch(page, 'touchmove', 'Asia/Tokyo', 0, 11), false],
    ['lifting the finger', (page) => touch(page, 'touchend', 'Asia/Tokyo'), false],
  ];
  test('moving more than 10 px or lifting the finger cancels the press', async ({ page }) => {
    await openBoard(page, { at: AT, touchHost: true });
    for (const [what, act, fires] of cases) {
      await touch(page, 'touchstart', 'Asia/Tokyo');
      await page.clock.runFor(200);
      await act(page);
      await page.clock.runFor(400);
      expect(await pulses(page), what).toEqual(fires ? ['MEDIUM'] : []);
      await touch(page, 'touchend', 'Asia/Tokyo');
      // The menu a long press opened holds the focus; Escape closes it before the next press.
      await page.keyboard.press('Escape');
      await page.clock.runFor(300);
    }
  });

  test('the touch host\'s action sheet offers pin, rename, copy and setting the time for the zone', async ({ page }) => {
    const choose = async (index) => {
      await openBoard(page, {
        at: AT,
        touchHost: { sheetIndex: index },
        storage: { 'velto-labels': '{"Asia/Tokyo":"Work"}', 'velto-pinned': '["Asia/Tokyo"]' },
      });
      await touch(page, 'touchstart', 'Asia/Tokyo');
      await page.clock.runFor(500);
      await nextFrames(page);
      return page.evaluate(() => window.sheetCalls);
    };
    const calls = await choose(4);
    expect(calls).toEqual([{
      title: 'Work',
      options: [
        { title: 'Unpin City' }, { title: 'Rename City' }, { title: 'Copy Time' }, { title: 'Set Time Here…' },
        { title: 'Cancel', style: 'CANCEL' },
      ],
    }]);
    await expect(page.locator('#time-entry')).toBeHidden();
    await expect(page.locator('#custom-cm')).toBeHidden();
    await expect(page.locator('#rename-overlay')).toBeHidden();
    expect(await stored(page, 'velto-pinned')).toBe('["Asia/Tokyo"]');

    await choose(0);
    expect(await stored(page, 'velto-pinned')).toBe('[]');

    await choose(1);
    await expect(page.locator('#rename-overlay')).toHaveClass(/active/);
    await expect(page.locator('#rename-input')).toHaveValue('Work');
  });
});

test.describe('in desktop mode', () => {
  test.use({ hasTouch: true });

  test('a touch held on a row opens the menu at the touch, as a tablet in landscape needs', async ({ page }) => {
    await openBoard(page, { at: AT, touchHost: true });
    await touch(page, 'touchstart', 'Africa/Abidjan');
    await page.clock.runFor(500);
    await nextFrames(page);
    expect(await pulses(page)).toEqual(['MEDIUM']);
    await expect(page.locator('#custom-cm')).toHaveClass(/active/);
    const row = await page.locator('#tz-Africa-Abidjan').boundingBox();
    const menu = await page.locator('#custom-cm').evaluate((el) => [el.offsetLeft, el.offsetTop]);
    expect(menu).toEqual([Math.round(row.x + 300), Math.round(row.y + 30)]);
  });
});

test.describe('faults of the touch host', () => {
  test.use({ viewport: { width: 800, height: 700 }, hasTouch: true });

  test('an action sheet that throws ends quietly and the next press still works', async ({ page }) => {
    const errors = collectPageErrors(page);
    await openBoard(page, { at: AT, touchHost: { sheetIndex: 0 }, init: () => {
      window.Capacitor.Plugins.ActionSheet.showActions = () => { throw new Error('sheet unavailable'); };
    } });
    await touch(page, 'touchstart', 'Asia/Tokyo');
    await page.clock.runFor(500);
    await touch(page, 'touchend', 'Asia/Tokyo');
    await nextFrames(page);
    expect(errors).toEqual([]);
    expect(await stored(page, 'velto-pinned')).toBeNull();
    await touch(page, 'touchstart', 'Asia/Tokyo');
    await page.clock.runFor(500);
    expect(await pulses(page)).toEqual(['MEDIUM', 'MEDIUM']);
  });

  test('the soft keyboard shrinking the page keeps the rename dialog open; a change of width closes it', async ({ page }) => {
    const openRename = async () => {
      await touch(page, 'touchstart', 'Asia/Tokyo');
      await page.clock.runFor(500);
      await touch(page, 'touchend', 'Asia/Tokyo');
      await nextFrames(page);
      await page.locator('#cm-rename').click();
      await nextFrames(page);
      await expect(page.locator('#rename-input')).toBeFocused();
    };
    await openBoard(page, { at: AT });
    await openRename();
    await page.setViewportSize({ width: 800, height: 400 });
    await page.keyboard.type('Home');
    await page.keyboard.press('Enter');
    expect(await stored(page, 'velto-labels')).toBe('{"Asia/Tokyo":"Home"}');

    await openRename();
    await page.setViewportSize({ width: 700, height: 400 });
    await expect(page.locator('#rename-overlay')).toBeHidden();
  });
});
