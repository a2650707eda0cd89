import { test, expect } from '@playwright/test';
import AxeBuilder from '@axe-core/playwright';
import { openBoard, rowId, stored, nextFrames, showRow } from './helpers.mjs';

const AT = Date.parse('2024-01-15T14:05:00Z');

// A dozen zones give every kind of row (pinned, labelled, ahead, behind, no region) and keep each
// accessibility scan short; the rows of the full list are built by the same code.
function fewZones() {
  const all = Intl.supportedValuesOf.bind(Intl);
  const keep = new Set(['Africa/Accra', 'America/Bogota', 'America/New_York', 'Asia/Tokyo', 'Australia/Sydney',
    'Europe/London', 'Europe/Paris', 'Pacific/Auckland', 'UTC']);
  Intl.supportedValuesOf = (key) => (key === 'timeZone' ? all(key).filter((tz) => keep.has(tz)) : all(key));
}

// The board's later features load after it; the scrub area taking focus shows they are in.
async function openFullBoard(page, options) {
  await openBoard(page, options);
  await expect(page.locator('#drag-area')).toHaveAttribute('tabindex', '0');
}

async function focusedId(page) {
  return page.evaluate(() => document.activeElement?.id || document.activeElement?.className || '');
}

// The scanner waits on timers, so the page clock runs from here on. Colours are read once every
// fade has ended: an overlay half way through its fade-in is not what a person reads.
async function seriousViolations(page) {
  await page.clock.resume();
  await page.evaluate(() => Promise.all(document.getAnimations()
    .filter((fade) => fade.effect?.getComputedTiming().endTime !== Infinity)
    .map((fade) => fade.finished.catch(() => {}))));
  const { violations } = await new AxeBuilder({ page }).setLegacyMode(true).analyze();
  return violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => `${v.id}: ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`);
}

for (const colorScheme of ['light', 'dark']) {
  test.describe(`${colorScheme} scheme`, () => {
    test.use({ colorScheme, permissions: ['clipboard-read', 'clipboard-write'] });

    test('no serious accessibility faults on the board, in the menu, the dialogs, a floating window, an empty search or the planner', async ({ page }) => {
      // Eight full scans of the page.
      test.slow();
      await openFullBoard(page, {
        at: AT, bridge: true, init: fewZones,
        storage: { 'velto-pinned': '["Asia/Tokyo"]', 'velto-labels': '{"Europe/Paris":"Office"}' },
      });
      await page.locator(`#${rowId('America/New_York')}`).dblclick({ position: { x: 400, y: 30 } });
      await page.locator('#search-input').fill('o');
      const states = [
        ['the board, searched, with a floating window', async () => {}],
        ['the row menu', async () => {
          await page.locator(`#${rowId('Asia/Tokyo')}`).click({ button: 'right' });
          await expect(page.locator('#custom-cm')).toHaveClass(/active/);
        }],
        ['the rename dialog', async () => {
          await page.locator('#cm-rename').click();
          await expect(page.locator('#rename-overlay')).toHaveClass(/active/);
        }],
        ['no search results', async () => {
          await page.locator('#rename-input').press('Escape');
          await expect(page.locator('#rename-overlay')).toBeHidden();
          await page.locator('#search-input').fill('zzz');
          await expect(page.locator('#no-results-state')).toBeVisible();
        }],
        ['a time and a place searched, with the answer line', async () => {
          await page.locator('#search-input').fill('9am tokyo');
          await expect(page.locator('#search-answer')).toBeVisible();
        }],
        ['a time being typed', async () => {
          await page.locator('#drag-area').focus();
          await page.keyboard.press('Enter');
          await expect(page.locator('#time-entry')).toBeFocused();
        }],
        ['the working hours dialog', async () => {
          await page.keyboard.press('Escape');
          await page.locator('#search-input').fill('');
          await page.locator(`#${rowId('Asia/Tokyo')}`).click({ button: 'right' });
          await page.locator('#cm-hours').click();
          await expect(page.locator('#hours-overlay')).toHaveClass(/active/);
        }],
        ['the meeting planner', async () => {
          await page.keyboard.press('Escape');
          await expect(page.locator('#hours-overlay')).toBeHidden();
          await page.getByRole('button', { name: 'Meeting planner' }).click();
          await expect(page.getByRole('grid', { name: 'Meeting planner' })).toBeVisible();
        }],
      ];
      for (const [name, reach] of states) {
        await reach();
        expect(await seriousViolations(page), name).toEqual([]);
      }
    });
  });
}

test('the keyboard alone pins, renames, copies and pops out a zone, and closes its window', async ({ page, context }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await openFullBoard(page, { at: AT, bridge: true });
  const order = [];
  for (let i = 0; i < 9; i += 1) {
    await page.keyboard.press('Tab');
    order.push(await focusedId(page));
  }
  expect(order.slice(0, 8)).toEqual(
    ['titlebar-menu', 'titlebar-minimize', 'titlebar-maximize', 'titlebar-close', 'reset-now', 'drag-area', 'open-planner',
      'search-input']);
  expect(order[8]).toMatch(/^tz-/);

  await page.keyboard.press('Shift+Tab');
  await page.keyboard.type('tokyo');
  await page.keyboard.press('Tab');
  expect(await focusedId(page), 'the clear control takes focus while it shows').toBe('clear-search');
  await page.keyboard.press('Tab');
  expect(await focusedId(page)).toBe('tz-Asia-Tokyo');

  const menu = async (key) => {
    await page.keyboard.press(key);
    await nextFrames(page);
    await expect(page.locator('#custom-cm')).toHaveClass(/active/);
    expect(await focusedId(page), 'the first item takes focus').toBe('cm-pin');
  };
  const backOnRow = async (what) => {
    await page.clock.runFor(300);
    await expect(page.locator('#custom-cm'), what).toBeHidden();
    expect(await focusedId(page), `${what}: focus returns to the row`).toBe('tz-Asia-Tokyo');
  };

  await menu('Shift+F10');
  await page.keyboard.press('Enter');
  await backOnRow('pin');
  expect(await stored(page, 'velto-pinned')).toBe('["Asia/Tokyo"]');

  await menu('ContextMenu');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await nextFrames(page);
  expect(await focusedId(page), 'the dialog takes focus').toBe('rename-input');
  await page.keyboard.type('Work');
  await page.keyboard.press('Enter');
  await backOnRow('rename');
  expect(await stored(page, 'velto-labels')).toBe('{"Asia/Tokyo":"Work"}');

  await menu('ContextMenu');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press(' ');
  await backOnRow('copy');
  expect(await page.evaluate(() => navigator.clipboard.readText())).toBe('London: 14:05 - Tokyo: 23:05');

  await menu('ContextMenu');
  await page.keyboard.press('End');
  expect(await focusedId(page)).toBe('cm-popout');
  await page.keyboard.press('Enter');
  await backOnRow('pop out');
  await expect(page.locator('.floating-window')).toHaveCount(1);

  await page.keyboard.press('Tab');
  await expect(page.locator('.floating-window .fw-close')).toBeFocused();
  await page.keyboard.press('Enter');
  expect(await focusedId(page), 'closing a window returns focus to its row').toBe('tz-Asia-Tokyo');
  await page.clock.runFor(300);
  await expect(page.locator('.floating-window')).toHaveCount(0);

  await menu('ContextMenu');
  await page.keyboard.press('End');
  await page.keyboard.press('Enter');
  await backOnRow('second pop out');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Escape');
  expect(await focusedId(page), 'Escape in a window closes it').toBe('tz-Asia-Tokyo');
  await page.clock.runFor(300);
  await expect(page.locator('.floating-window')).toHaveCount(0);

  await page.keyboard.press('Enter');
  expect(await stored(page, 'velto-pinned'), 'Enter on a row unpins it').toBe('[]');
  expect(await focusedId(page)).toBe('tz-Asia-Tokyo');
});

test('the list is one Tab stop whose arrow, Home, End and page keys move among the rows shown', async ({ page }) => {
  await openBoard(page, { at: AT });
  const rows = await page.evaluate(() => [...document.querySelectorAll('.tz-row')].map((row) => row.id));
  await page.locator('#search-input').focus();
  await page.keyboard.press('Tab');
  expect(await focusedId(page)).toBe(rows[0]);
  const perPage = await page.evaluate(() => {
    const list = document.getElementById('tz-list');
    return Math.floor(list.clientHeight / list.firstElementChild.offsetHeight) - 1;
  });
  // [key, row index after it]
  const cases = [
    ['ArrowUp', 0], ['ArrowDown', 1], ['PageDown', 1 + perPage], ['PageUp', 1], ['End', rows.length - 1],
    ['ArrowDown', rows.length - 1], ['PageUp', rows.length - 1 - perPage], ['Home', 0],
  ];
  for (const [key, index] of cases) {
    await page.keyboard.press(key);
    expect(await focusedId(page), key).toBe(rows[index]);
    await expect(page.locator(`#${rows[index]}`), `${key} scrolls the row into view`).toBeInViewport();
  }
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Shift+Tab');
  expect(await focusedId(page), 'the list remembers its row').toBe(rows[1]);
  expect(await page.locator('.tz-row[tabindex="0"]').count()).toBe(1);

  await page.locator('#search-input').fill('america/');
  await page.locator('#search-input').press('Tab');
  await page.keyboard.press('Tab');
  const shown = await page.evaluate(() => [...document.querySelectorAll('.tz-row')]
    .filter((row) => row.style.display !== 'none').map((row) => row.id));
  expect(await focusedId(page), 'a hidden row hands the stop to the first row shown').toBe(shown[0]);
  await page.keyboard.press('ArrowDown');
  expect(await focusedId(page), 'arrows skip hidden rows').toBe(shown[1]);
});

test('the menu keys move, wrap, press and close, and the dialog keeps Tab inside', async ({ page }) => {
  await openBoard(page, { at: AT });
  await page.locator(`#${rowId('Asia/Tokyo')}`).focus();
  await page.keyboard.press('Shift+F10');
  await nextFrames(page);
  const menuBox = await page.locator('#custom-cm').boundingBox();
  const rowBox = await page.locator(`#${rowId('Asia/Tokyo')}`).boundingBox();
  expect(menuBox.y, 'the menu opens at the row').toBeGreaterThanOrEqual(rowBox.y);
  expect(menuBox.y).toBeLessThan(rowBox.y + rowBox.height);
  // [key, focused item after it]
  const cases = [
    ['ArrowUp', 'cm-popout'], ['ArrowDown', 'cm-pin'], ['End', 'cm-popout'], ['Home', 'cm-pin'], ['ArrowDown', 'cm-rename'],
  ];
  for (const [key, item] of cases) {
    await page.keyboard.press(key);
    expect(await focusedId(page), key).toBe(item);
  }
  await page.keyboard.press('Escape');
  await expect(page.locator('#custom-cm')).not.toHaveClass(/active/);
  expect(await focusedId(page)).toBe(rowId('Asia/Tokyo'));

  await page.keyboard.press('ContextMenu');
  await nextFrames(page);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await nextFrames(page);
  const stops = [];
  for (const key of ['Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab']) {
    await page.keyboard.press(key);
    stops.push(await focusedId(page));
  }
  expect(stops).toEqual(['rename-cancel', 'rename-save', 'rename-input', 'rename-save', 'rename-cancel']);
  await page.keyboard.press('Escape');
  await page.clock.runFor(300);
  await expect(page.locator('#rename-overlay')).toBeHidden();
  expect(await focusedId(page), 'closing the dialog returns focus to the row').toBe(rowId('Asia/Tokyo'));
  expect(await stored(page, 'velto-labels')).toBeNull();
});

test('rows, pins, the menu, the dialog and the bar buttons are named for screen readers', async ({ page }) => {
  await page.addInitScript(() => {
    let maximized = false;
    const handle = {
      minimize: () => Promise.reject(new Error('refused')),
      toggleMaximize: () => {
        maximized = !maximized;
        window.dispatchEvent(new Event('resize'));
        return Promise.resolve();
      },
      close: () => Promise.resolve(),
      startDragging: () => Promise.resolve(),
    };
    window.skiff = Object.freeze({
      window: { current: () => handle },
      invoke: (op) => (op === 'skiff:window.is_maximized' ? Promise.resolve(maximized) : Promise.reject(new Error('refused'))),
    });
  });
  await openBoard(page, {
    at: AT, storage: { 'velto-pinned': '["Asia/Tokyo"]', 'velto-labels': '{"America/New_York":"Office"}' },
  });
  await showRow(page, 'Asia/Tokyo');
  await showRow(page, 'America/New_York');
  await showRow(page, 'Europe/London');
  // [row, its spoken name]
  const names = [
    ['Asia/Tokyo', 'Tokyo, Asia, 23:05, Monday 15 Jan, plus 9 hours, pinned, asleep'],
    ['America/New_York', 'Office, America, 09:05, Monday 15 Jan, minus 5 hours'],
    ['Europe/London', 'London, Europe, 14:05, Monday 15 Jan'],
  ];
  for (const [tz, name] of names) {
    await expect(page.locator(`#${rowId(tz)}`), tz).toHaveAccessibleName(name);
    await expect(page.getByRole('listitem', { name, exact: true }), tz).toHaveCount(1);
  }
  await expect(page.getByRole('list', { name: 'Time zones' })).toHaveCount(1);
  await expect(page.getByRole('button', { name: 'Pin Tokyo', pressed: true })).toHaveCount(1);
  await expect(page.getByRole('button', { name: 'Pin Office', pressed: false })).toHaveCount(1);
  await expect(page.locator('svg:not([aria-hidden="true"]):not([role])'), 'icons are hidden').toHaveCount(0);

  for (const name of ['Minimise', 'Maximise', 'Close']) await expect(page.getByRole('button', { name, exact: true })).toHaveCount(1);
  await page.getByRole('button', { name: 'Maximise' }).click();
  await expect(page.locator('#titlebar-maximize')).toHaveAccessibleName('Restore');
  await page.getByRole('button', { name: 'Restore' }).click();
  await expect(page.locator('#titlebar-maximize')).toHaveAccessibleName('Maximise');

  await page.locator(`#${rowId('Asia/Tokyo')}`).click({ button: 'right' });
  await nextFrames(page);
  await expect(page.getByRole('menu', { name: 'Tokyo' })).toBeVisible();
  await expect(page.getByRole('menuitem')).toHaveText(['Unpin City', 'Rename City', 'Copy Time', 'Set Time Here…', 'Working Hours…', 'Pop Out Window']);
  await page.getByRole('menuitem', { name: 'Rename City' }).click();
  await nextFrames(page);
  await expect(page.getByRole('dialog', { name: 'Custom Label' })).toHaveAttribute('aria-modal', 'true');
  await expect(page.getByRole('textbox', { name: 'Custom Label' })).toBeFocused();
  await expect(page.getByRole('button', { name: 'Save' })).toBeVisible();
});

test('a base-time change by keys is announced once when the keys rest; pointer scrubs and minute ticks are not', async ({ page }) => {
  await openBoard(page, { at: AT });
  await page.evaluate(() => {
    window.announced = [];
    const region = document.getElementById('time-announcer');
    new MutationObserver(() => window.announced.push(region.textContent)).observe(region, { childList: true, characterData: true, subtree: true });
  });
  await expect(page.locator('#time-announcer')).toHaveAttribute('role', 'status');
  const box = await page.locator('#main-time').boundingBox();
  await page.mouse.move(box.x + 50, box.y + 20);
  await page.mouse.down();
  await page.mouse.move(box.x + 250, box.y + 20, { steps: 5 });
  await page.mouse.up();
  await page.clock.runFor(61000);
  expect(await page.evaluate(() => window.announced), 'scrubs and ticks stay silent').toEqual([]);

  await page.locator(`#${rowId('Africa/Abidjan')}`).focus();
  for (let i = 0; i < 3; i += 1) await page.keyboard.press('r');
  await page.clock.runFor(400);
  expect(await page.evaluate(() => window.announced), 'nothing before the keys rest').toEqual([]);
  await page.clock.runFor(200);
  const header = await page.evaluate(() => `${document.getElementById('main-time').textContent}, ${document.getElementById('main-date').textContent}`);
  expect(await page.evaluate(() => window.announced)).toEqual([header]);
  await page.keyboard.press('ArrowDown');
  await page.clock.runFor(1000);
  expect(await page.evaluate(() => window.announced), 'keys that leave the time alone say nothing').toEqual([header]);
});

test.describe('focus ring and motion', () => {
  for (const colorScheme of ['light', 'dark']) {
    test(`every control shows a ring under keyboard focus in the ${colorScheme} scheme`, async ({ page }) => {
      await page.emulateMedia({ colorScheme });
      await openFullBoard(page, { at: AT, bridge: true });
      const background = colorScheme === 'light' ? 'rgb(255, 255, 255)' : 'rgb(18, 18, 18)';
      for (let i = 0; i < 7; i += 1) {
        await page.keyboard.press('Tab');
        const ring = await page.evaluate(() => {
          const style = getComputedStyle(document.activeElement);
          return { id: document.activeElement.id, style: style.outlineStyle, width: parseFloat(style.outlineWidth), color: style.outlineColor };
        });
        expect(ring.style, ring.id).toBe('solid');
        expect(ring.width, ring.id).toBeGreaterThanOrEqual(1);
        expect(ring.color, ring.id).not.toBe(background);
        expect(ring.color, ring.id).not.toMatch(/rgba\(.*, 0\)$/);
      }
    });
  }

  test('with reduced motion the overlays neither fade nor grow', async ({ page }) => {
    await openBoard(page, { at: AT });
    const motion = () => page.evaluate(() => ['custom-cm', 'rename-overlay'].map((id) => {
      const el = id === 'rename-overlay' ? document.querySelector('.rename-modal') : document.getElementById(id);
      return getComputedStyle(el).transitionDuration;
    }));
    expect(await motion()).toEqual(['0.3s, 0.3s', '0.3s, 0.3s']);
    await page.emulateMedia({ reducedMotion: 'reduce' });
    expect(await motion()).toEqual(['0s', '0s']);
  });
});
