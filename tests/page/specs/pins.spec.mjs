import { test, expect } from '@playwright/test';
import {
  openBoard, rowId, stored, pulses, firstRows, openRenameFor, readRow, nextFrames, collectPageErrors,
} from './helpers.mjs';

const AT = Date.parse('2024-01-15T12:00:00Z');

async function clickPin(page, tz) {
  await page.locator(`#${rowId(tz)} .pin-action`).click();
}

async function rename(page, tz, text) {
  await openRenameFor(page, tz);
  await page.locator('#rename-input').fill(text);
  await page.locator('#rename-input').press('Enter');
  await page.clock.runFor(300);
}

test('pins are stored whole in pin order, lead the list in its own order and survive a reload', async ({ page }) => {
  await openBoard(page, { at: AT, touchHost: true });
  expect(await page.evaluate(() => Object.keys(localStorage)), 'nothing is written at start').toEqual([]);

  for (const tz of ['Asia/Tokyo', 'Europe/Paris', 'Africa/Abidjan']) await clickPin(page, tz);
  expect(await stored(page, 'velto-pinned')).toBe('["Asia/Tokyo","Europe/Paris","Africa/Abidjan"]');
  expect(await firstRows(page, 4)).toEqual(['Africa/Abidjan', 'Europe/Paris', 'Asia/Tokyo', 'Africa/Accra']);
  expect(await pulses(page)).toEqual(['MEDIUM', 'MEDIUM', 'MEDIUM']);
  await expect(page.locator('#tz-Europe-Paris')).toHaveClass(/pinned/);
  await expect(page.locator('#tz-Europe-Paris .pinned-top-icon')).toBeVisible();
  await expect(page.locator('#tz-Africa-Accra .pinned-top-icon')).toBeHidden();

  await clickPin(page, 'Europe/Paris');
  expect(await stored(page, 'velto-pinned')).toBe('["Asia/Tokyo","Africa/Abidjan"]');
  await expect(page.locator('#tz-Europe-Paris')).not.toHaveClass(/pinned/);

  await page.reload();
  await expect(page.locator('.tz-row').first()).toBeAttached();
  expect(await firstRows(page, 3)).toEqual(['Africa/Abidjan', 'Asia/Tokyo', 'Africa/Accra']);

  for (const tz of ['Asia/Tokyo', 'Africa/Abidjan']) await clickPin(page, tz);
  expect(await stored(page, 'velto-pinned'), 'an empty list stays stored').toBe('[]');
});

test.describe('labels', () => {
  test('a label is trimmed, at most 24 units, case-sensitive against the city name and shown as text', async ({ page }) => {
    await openBoard(page, { at: AT, storage: { 'velto-labels': '{"America/New_York":"Big Apple"}' } });
    // Each save replaces the label the step before it left: [typed, stored labels afterwards, name the row shows]
    const steps = [
      ['  Home  ', '{"America/New_York":"Home"}', 'Home'],
      ['new york', '{"America/New_York":"new york"}', 'new york'],
      ['New York', '{}', 'New York'],
      ['abcdefghijklmnopqrstuvwxyz0123', '{"America/New_York":"abcdefghijklmnopqrstuvwx"}', 'abcdefghijklmnopqrstuvwx'],
      ['   ', '{}', 'New York'],
      ['<img src=x onerror=f()>', '{"America/New_York":"<img src=x onerror=f()>"}', '<img src=x onerror=f()>'],
    ];
    for (const [typed, labels, shown] of steps) {
      await rename(page, 'America/New_York', typed);
      expect(await stored(page, 'velto-labels'), typed).toBe(labels);
      expect((await readRow(page, 'America/New_York')).city, typed).toBe(shown);
      await expect(page.locator('#rename-overlay')).toBeHidden();
    }
    await expect(page.locator('#tz-America-New_York img')).toHaveCount(0);
  });

  test('the dialog opens with the display name selected; Escape, the dim area and over-long text save nothing', async ({ page }) => {
    await openBoard(page, { at: AT, storage: { 'velto-labels': '{"Asia/Tokyo":"Work"}' } });
    await openRenameFor(page, 'Asia/Tokyo');
    const input = page.locator('#rename-input');
    await expect(input).toBeFocused();
    expect(await input.evaluate((el) => [el.value, el.selectionStart, el.selectionEnd])).toEqual(['Work', 0, 4]);

    await input.fill('Other');
    await input.press('Escape');
    await page.clock.runFor(300);
    await expect(page.locator('#rename-overlay')).toBeHidden();

    await openRenameFor(page, 'Europe/Paris');
    expect(await input.inputValue()).toBe('Paris');
    await page.locator('#rename-overlay .rename-modal').click();
    await page.mouse.click(20, 20, { button: 'right' });
    await page.clock.runFor(400);
    await expect(page.locator('#rename-overlay'), 'a press inside, or a secondary press, keeps it open').toHaveClass(/active/);
    // Text longer than the field allows (pasted by a script) is refused and the dialog stays.
    await input.evaluate((el) => { el.value = 'x'.repeat(25); });
    await page.locator('#rename-save').click();
    await page.clock.runFor(400);
    await expect(page.locator('#rename-overlay')).toHaveClass(/active/);
    await page.mouse.click(20, 20);
    await page.clock.runFor(300);
    await expect(page.locator('#rename-overlay')).toBeHidden();
    expect(await stored(page, 'velto-labels')).toBe('{"Asia/Tokyo":"Work"}');
    expect((await readRow(page, 'Europe/Paris')).city).toBe('Paris');
  });

  test('reopening the dialog within its closing fade keeps it open', async ({ page }) => {
    await openBoard(page, { at: AT });
    await openRenameFor(page, 'Asia/Tokyo');
    await page.locator('#rename-input').press('Escape');
    await page.clock.runFor(100);
    // The fading overlay still covers the list, so the row's menu is opened by keys from the row.
    await expect(page.locator(`#${rowId('Asia/Tokyo')}`)).toBeFocused();
    await page.keyboard.press('Shift+F10');
    await page.clock.runFor(20);
    await expect(page.locator('#cm-pin')).toBeFocused();
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await page.clock.runFor(400);
    await expect(page.locator('#rename-overlay')).toBeVisible();
    await expect(page.locator('#rename-overlay')).toHaveClass(/active/);
  });
});

test.describe('stored values the page cannot use whole', () => {
  // [case, stored entries, pinned first in the list, label shown for Paris, stored after the change, backup kept]
  const cases = [
    ['pins that are not JSON', { 'velto-pinned': '[oops' }, [], 'Paris',
      ['velto-pinned', '["Asia/Tokyo"]'], '[oops'],
    ['pins stored as an object', { 'velto-pinned': '{"0":"Europe/Paris"}' }, [], 'Paris',
      ['velto-pinned', '["Asia/Tokyo"]'], '{"0":"Europe/Paris"}'],
    ['pins mixed with other values', { 'velto-pinned': '["Europe/Paris",5,null,{}]' }, ['Europe/Paris'], 'Paris',
      ['velto-pinned', '["Europe/Paris","Asia/Tokyo"]'], '["Europe/Paris",5,null,{}]'],
    ['pins of zones this engine does not list', { 'velto-pinned': '["Mars/Olympus","Europe/Paris"]' }, ['Europe/Paris'], 'Paris',
      ['velto-pinned', '["Mars/Olympus","Europe/Paris","Asia/Tokyo"]'], null],
    ['labels stored as an array', { 'velto-labels': '["Home"]' }, [], 'Paris',
      ['velto-labels', '{"Asia/Tokyo":"Work"}'], '["Home"]'],
    ['labels stored as null', { 'velto-labels': 'null' }, [], 'Paris',
      ['velto-labels', '{"Asia/Tokyo":"Work"}'], 'null'],
    ['labels with values that are not text', { 'velto-labels': '{"Europe/Paris":"Home","Mars/Olympus":"Base","Asia/Dubai":7}' },
      [], 'Home', ['velto-labels', '{"Europe/Paris":"Home","Mars/Olympus":"Base","Asia/Tokyo":"Work"}'],
      '{"Europe/Paris":"Home","Mars/Olympus":"Base","Asia/Dubai":7}'],
    ['labels under names that plain objects already have', { 'velto-labels': '{"__proto__":"Odd","toString":"Also","Europe/Paris":"Home"}' },
      [], 'Home', ['velto-labels', '{"__proto__":"Odd","toString":"Also","Europe/Paris":"Home","Asia/Tokyo":"Work"}'], null],
  ];
  for (const [name, storage, pinnedFirst, parisName, [key, after], backup] of cases) {
    test(name, async ({ page }) => {
      const errors = collectPageErrors(page);
      await openBoard(page, { at: AT, storage });
      expect(await firstRows(page, pinnedFirst.length)).toEqual(pinnedFirst);
      expect((await readRow(page, 'Europe/Paris')).city).toBe(parisName);
      expect(await page.locator('.tz-row').count()).toBeGreaterThan(300);

      if (key === 'velto-pinned') await clickPin(page, 'Asia/Tokyo');
      else await rename(page, 'Asia/Tokyo', 'Work');
      expect(await stored(page, key)).toBe(after);
      expect(await stored(page, `${key}.unreadable`)).toBe(backup);

      if (key === 'velto-pinned') await clickPin(page, 'Asia/Tokyo');
      else await rename(page, 'Asia/Tokyo', 'Tokyo');
      expect(await stored(page, `${key}.unreadable`), 'the backup outlives later writes').toBe(backup);
      expect(errors).toEqual([]);
    });
  }

  // A full storage can refuse the backup alone; the unreadable original must then outlive every write.
  for (const [key, original, change, shown] of [
    ['velto-pinned', '[oops', (page) => clickPin(page, 'Asia/Tokyo'), async (page) => {
      expect(await firstRows(page, 1)).toEqual(['Asia/Tokyo']);
    }],
    ['velto-labels', '["Home"]', (page) => rename(page, 'Asia/Tokyo', 'Work'), async (page) => {
      expect((await readRow(page, 'Asia/Tokyo')).city).toBe('Work');
    }],
  ]) {
    test(`${key}: when only its backup cannot be written, the original stays untouched`, async ({ page }) => {
      const errors = collectPageErrors(page);
      await openBoard(page, {
        at: AT,
        storage: { [key]: original },
        init: () => {
          const setItem = Storage.prototype.setItem;
          Storage.prototype.setItem = function (name, value) {
            if (String(name).endsWith('.unreadable')) throw new DOMException('full', 'QuotaExceededError');
            return setItem.call(this, name, value);
          };
        },
      });
      await change(page);
      await shown(page);
      await change(page);
      expect(await stored(page, key), 'the original is kept while its backup is missing').toBe(original);
      expect(await stored(page, `${key}.unreadable`)).toBe(null);
      expect(errors).toEqual([]);
    });
  }

  test('a storage that refuses writes leaves the page working from memory', async ({ page }) => {
    const errors = collectPageErrors(page);
    await openBoard(page, {
      at: AT,
      init: () => { Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); }; },
    });
    await clickPin(page, 'Asia/Tokyo');
    expect(await firstRows(page, 1)).toEqual(['Asia/Tokyo']);
    await rename(page, 'Asia/Tokyo', 'Work');
    expect((await readRow(page, 'Asia/Tokyo')).city).toBe('Work');
    await clickPin(page, 'Asia/Tokyo');
    await nextFrames(page);
    expect(await firstRows(page, 1)).toEqual(['Africa/Abidjan']);
    expect(errors).toEqual([]);
  });
});

test('a double click on a pin pins that zone alone, though the first click moves its row away', async ({ page }) => {
  await openBoard(page, { at: AT, touchHost: true });
  // Bogota second in view, so that after the rebuild another row's pin lies under the pointer.
  await page.evaluate((id) => {
    const list = document.getElementById('tz-list');
    const row = document.getElementById(id);
    list.scrollTop += row.getBoundingClientRect().top - list.getBoundingClientRect().top - row.offsetHeight;
  }, rowId('America/Bogota'));
  const pin = await page.locator(`#${rowId('America/Bogota')} .pin-action`).boundingBox();
  const [x, y] = [pin.x + pin.width / 2, pin.y + pin.height / 2];
  await page.mouse.move(x, y);
  await page.mouse.down({ clickCount: 1 });
  await page.mouse.up({ clickCount: 1 });
  // The second click of a double click comes once the moved rows are drawn, as a person's does.
  await expect.poll(() => page.evaluate(([px, py]) => document.elementFromPoint(px, py)?.closest('.pin-action')
    ?.closest('.tz-row')?.dataset.id, [x, y])).toBe('America/Boa_Vista');
  await page.mouse.down({ clickCount: 2 });
  await page.mouse.up({ clickCount: 2 });
  expect(await stored(page, 'velto-pinned')).toBe('["America/Bogota"]');
  await expect(page.locator('.floating-window'), 'a pin is no place to pop out from').toHaveCount(0);

  await clickPin(page, 'America/Bogota');
  expect(await pulses(page)).toEqual(['MEDIUM', 'MEDIUM']);
  const [top] = await firstRows(page, 1);
  await page.locator(`#${rowId(top)} .pin-action`).dblclick();
  expect(await pulses(page), 'a row that stays under the pointer takes both clicks').toEqual(['MEDIUM', 'MEDIUM']);
  expect(await stored(page, 'velto-pinned')).toBe('[]');
});
