import { test, expect } from '@playwright/test';
import { readFileSync } from 'node:fs';
import { openBoard, nextFrames } from './helpers.mjs';

const AT = Date.parse('2024-01-15T12:00:00Z');
// The edition of the system's tz database, which the build reads the place data from.
const SYSTEM_EDITION = readFileSync('/usr/share/zoneinfo/tzdata.zi', 'utf8').split('\n')[0].split(' ').pop();

// A native shell that answers the version and the zone rules' edition (`edition`; a refusal for null).
function nativeShell(edition) {
  return `(() => {
    const handle = Object.freeze({ minimize: () => Promise.resolve(), toggleMaximize: () => Promise.resolve(),
      close: () => Promise.resolve(), startDragging: () => Promise.resolve() });
    const answers = { 'skiff:app.version': '2.0.4', zone_rules_edition: ${JSON.stringify(edition)} };
    Object.defineProperty(window, 'skiff', {
      value: Object.freeze({
        invoke: (op) => (answers[op] ? Promise.resolve(answers[op]) : Promise.reject('Command ' + op + ' not allowed by ACL')),
        window: Object.freeze({ current: () => handle }),
        opener: Object.freeze({ openUrl: (url) => { window.opened = url; return Promise.resolve(); } }),
      }),
      writable: false, configurable: false,
    });
  })();`;
}

async function openAbout(page) {
  await page.keyboard.press('F10');
  await nextFrames(page);
  await expect(page.locator('#primary-menu')).toHaveClass(/active/);
  await expect(page.getByRole('menuitem', { name: 'Keyboard Shortcuts' })).toBeFocused();
  await page.keyboard.press('ArrowDown');
  await expect(page.getByRole('menuitem', { name: 'About Horalo' })).toBeFocused();
  await page.keyboard.press('Enter');
  await nextFrames(page);
  const dialog = page.getByRole('dialog', { name: 'About Horalo' });
  await expect(dialog).toBeVisible();
  await expect(dialog.getByRole('button', { name: 'Close' })).toBeFocused();
  return dialog;
}

test.describe('About names the version, the tz edition the clocks come from, the places and the licences', () => {
  // [where, init script, lines About must show, lines it must not]
  const cases = [
    ['native window', nativeShell('2025b'), ['Version 2.0.4', 'Time zone rules: tz database 2025b'], ['Place data built from']],
    ['native window that cannot tell its rules', nativeShell(null), ['Version 2.0.4', `Place data built from tz database ${SYSTEM_EDITION}`], ['Time zone rules']],
    ['ordinary browser', null, [`Place data built from tz database ${SYSTEM_EDITION}`], ['Version', 'Time zone rules']],
  ];
  for (const [where, init, shown, absent] of cases) {
    test(where, async ({ page }) => {
      await openBoard(page, { at: AT, ...(init ? { init } : {}) });
      const dialog = await openAbout(page);
      for (const line of shown) await expect(dialog).toContainText(line);
      const text = await dialog.textContent();
      for (const line of absent) expect(text, line).not.toContain(line);
      const count = Number(/The search knows ([\d,]+) cities/.exec(text)?.[1].replace(/,/g, ''));
      expect(count, 'the place index\'s cities').toBeGreaterThan(20000);
      await expect(dialog.getByRole('link', { name: 'GeoNames' })).toHaveAttribute('href', 'https://www.geonames.org/');
      await expect(dialog.getByRole('link', { name: 'Creative Commons Attribution 4.0 (CC BY 4.0)' }))
        .toHaveAttribute('href', 'https://creativecommons.org/licenses/by/4.0/');
      await expect(dialog).toContainText('Rubik');
      await expect(dialog.getByRole('link', { name: 'SIL Open Font License 1.1' })).toBeVisible();
    });
  }
});

test('in a browser F10 opens the menu at the top right, and Escape goes back where the focus was', async ({ page }) => {
  await openBoard(page, { at: AT });
  await page.locator('#search-input').focus();
  await page.keyboard.press('F10');
  await nextFrames(page);
  const box = await page.locator('#primary-menu').boundingBox();
  expect(box.y).toBeLessThan(20);
  expect(box.x + box.width).toBeGreaterThan(1200 - 20);
  await page.keyboard.press('Escape');
  await expect(page.locator('#primary-menu')).toBeHidden();
  await expect(page.locator('#search-input')).toBeFocused();
});

test('the title bar\'s menu button opens the menu by keyboard; the dialog keeps the keys and the focus', async ({ page }) => {
  await openBoard(page, { at: AT, init: nativeShell('2025b') });
  const button = page.getByRole('button', { name: 'Main menu' });
  await page.keyboard.press('Tab');
  await expect(button).toBeFocused();
  await expect(button).toHaveAttribute('aria-expanded', 'false');
  await page.keyboard.press('Enter');
  await nextFrames(page);
  await expect(button).toHaveAttribute('aria-expanded', 'true');
  await expect(page.getByRole('menuitem', { name: 'Keyboard Shortcuts' })).toBeFocused();
  await page.keyboard.press('End');
  await expect(page.getByRole('menuitem', { name: 'About Horalo' })).toBeFocused();
  await page.keyboard.press('Home');
  await page.keyboard.press('Enter');
  await nextFrames(page);
  const dialog = page.getByRole('dialog', { name: 'Keyboard Shortcuts' });
  await expect(dialog).toBeVisible();
  // "f" would jump to the search behind a dialog that let it through.
  await page.keyboard.press('f');
  await page.keyboard.press('Tab');
  await expect(dialog.getByRole('button', { name: 'Close' })).toBeFocused();
  await page.keyboard.press('Escape');
  await page.clock.runFor(400);
  await expect(dialog).toBeHidden();
  await expect(button).toBeFocused();
});

test('Keyboard Shortcuts lists every shortcut the board has', async ({ page }) => {
  await openBoard(page, { at: AT });
  await page.keyboard.press('F10');
  await nextFrames(page);
  await page.keyboard.press('Enter');
  await nextFrames(page);
  const dialog = page.getByRole('dialog', { name: 'Keyboard Shortcuts' });
  // [keys, what they do]: what the board's own handlers answer to.
  const shortcuts = [
    ['Ctrl+F or F', 'Search for a city'],
    ['Ctrl+R or R', 'Back to the current time'],
    ['F10', 'Open the main menu'],
    ['Shift+arrows', 'Next or previous whole hour'],
    ['Page Up, Page Down', 'A day later or earlier'],
    ['Enter', 'Type a time'],
    ['Home, End', 'First or last zone'],
    ['Enter', 'Pin or unpin the zone'],
    ['Menu or Shift+F10', 'Open the zone\'s menu'],
    ['Escape', 'Close the menu, the dialog or a floating clock'],
  ];
  const pairs = await dialog.locator('dt').evaluateAll((terms) => terms.map((dt) => [dt.textContent, dt.nextElementSibling.textContent]));
  for (const [keys, does] of shortcuts) {
    expect(pairs.some(([k, d]) => k === keys && d.startsWith(does)), `${keys}: ${does}`).toBe(true);
  }
});
