import { test, expect } from '@playwright/test';
import { openBoard, showRow, tzDate, nextFrames, rowId, openRenameFor } from './helpers.mjs';

// A native shell whose desktop module keeps what the page hands the panel clock (window.handed) and
// whether the panel clock is on (window.panelShown, before the page loads; 'refused' refuses).
function panelShell() {
  window.handed = [];
  window.panelCalls = [];
  const handle = Object.freeze({ minimize: () => Promise.resolve(), toggleMaximize: () => Promise.resolve(),
    close: () => Promise.resolve(), startDragging: () => Promise.resolve() });
  const refuse = (op) => Promise.reject(`Command ${op} not allowed by ACL`);
  const answers = {
    'skiff:desktop.panel_pins': (args) => { window.handed.push(JSON.parse(JSON.stringify(args))); return null; },
    'skiff:desktop.panel_shown': () => window.panelShown ?? false,
    'skiff:desktop.show_in_panel': (args) => { window.panelCalls.push(args); window.panelShown = args.shown; return args.shown; },
  };
  Object.defineProperty(window, 'skiff', {
    value: Object.freeze({
      invoke: (op, args) => {
        if (window.panelShown === 'refused' || !answers[op]) return refuse(op);
        return Promise.resolve(answers[op](args));
      },
      window: Object.freeze({ current: () => handle }),
    }),
    writable: false, configurable: false,
  });
}

const SUN_THU = { start: 540, end: 1020, days: [0, 1, 2, 3, 4] };
const NIGHT_SHIFT = { start: 1320, end: 1800, days: [1, 2, 3, 4, 5] };
const PINS = ['America/New_York', 'Asia/Tokyo', 'Asia/Dubai', 'Australia/Sydney'];

// The page hands its pins over on an animation frame, which runs as the page's clock moves.
async function lastHanded(page) {
  await nextFrames(page);
  return page.evaluate(() => window.handed.at(-1)?.pins ?? null);
}
// The word a handed week gives for the zone's wall clock at `at`, as date(1) reads the clock.
function wordAt(week, tz, at) {
  const [day, hour, minute] = tzDate(tz, at, '%w %H %M').split(' ').map(Number);
  const minuteOfWeek = day * 1440 + hour * 60 + minute;
  return week.filter(([from]) => from <= minuteOfWeek).at(-1)[1];
}

test('the pins handed to the panel clock carry the board\'s order and names, and its status words at every hour', async ({ page }) => {
  await openBoard(page, {
    at: Date.parse('2024-12-17T12:00:00Z'), init: panelShell,
    storage: {
      'velto-pinned': JSON.stringify(PINS),
      'velto-labels': JSON.stringify({ 'America/New_York': 'NYC office' }),
      'velto-hours': JSON.stringify({ 'Asia/Dubai': SUN_THU, 'Australia/Sydney': NIGHT_SHIFT }),
    },
  });
  await expect.poll(() => lastHanded(page)).not.toBeNull();
  const pins = await lastHanded(page);
  const order = await page.locator('.tz-row.pinned').evaluateAll((rows) => rows.map((row) => row.dataset.id));
  expect(pins.map((pin) => pin.zone), 'the board\'s order').toEqual(order);
  const names = Object.fromEntries(pins.map((pin) => [pin.zone, pin.name]));
  expect(names).toEqual({ 'America/New_York': 'NYC office', 'Asia/Tokyo': 'Tokyo', 'Asia/Dubai': 'Dubai', 'Australia/Sydney': 'Sydney' });

  // Every three hours over a week, the word each handed week gives is the one under the board's row.
  const weeks = Object.fromEntries(pins.map((pin) => [pin.zone, pin.week]));
  for (let at = Date.parse('2024-12-16T00:30:00Z'); at < Date.parse('2024-12-23T00:00:00Z'); at += 3 * 3600000 + 15 * 60000) {
    await page.evaluate((t) => boardForTests.setBaseTime(t), at);
    for (const tz of PINS) {
      await showRow(page, tz);
      await expect(page.locator(`#${rowId(tz)} .tz-status-note`), `${tz} at ${tzDate(tz, at, '%a %H:%M')}`)
        .toHaveText(wordAt(weeks[tz], tz, at));
    }
  }
});

test('a pin, an unpin and a label made on the board are handed over, a burst of them once a frame', async ({ page }) => {
  await openBoard(page, { at: Date.parse('2024-12-17T12:00:00Z'), init: panelShell, storage: { 'velto-pinned': '["Asia/Tokyo"]' } });
  await expect.poll(async () => (await lastHanded(page))?.map((pin) => pin.zone)).toEqual(['Asia/Tokyo']);
  await showRow(page, 'Europe/Paris');
  await page.locator(`#${rowId('Europe/Paris')} .pin-action`).click();
  await expect.poll(async () => (await lastHanded(page)).map((pin) => pin.zone).sort()).toEqual(['Asia/Tokyo', 'Europe/Paris']);
  const order = await page.locator('.tz-row.pinned').evaluateAll((rows) => rows.map((row) => row.dataset.id));
  expect((await lastHanded(page)).map((pin) => pin.zone), 'in the board\'s order').toEqual(order);

  await openRenameFor(page, 'Europe/Paris');
  await page.locator('#rename-input').fill('HQ');
  await page.locator('#rename-save').click();
  await expect.poll(async () => (await lastHanded(page)).find((pin) => pin.zone === 'Europe/Paris')?.name).toBe('HQ');

  const before = await page.evaluate(() => window.handed.length);
  // Twenty clicks inside one task: the board redraws as often, the host hears once.
  await page.locator(`#${rowId('Europe/Paris')} .pin-action`).evaluate((control) => {
    for (let i = 0; i < 21; i++) control.click();
  });
  await nextFrames(page);
  await expect.poll(async () => (await lastHanded(page)).map((pin) => pin.zone)).toEqual(['Asia/Tokyo']);
  expect(await page.evaluate(() => window.handed.length) - before, 'one hand-over for the burst').toBe(1);
});

test.describe('"Show in Panel" is a checked item of the main menu that turns the panel clock on and off', () => {
  test('off, then on, and on again after a restart', async ({ page }) => {
    await openBoard(page, { at: Date.parse('2024-12-17T12:00:00Z'), init: panelShell });
    await page.keyboard.press('F10');
    await nextFrames(page);
    const item = page.getByRole('menuitemcheckbox', { name: 'Show in Panel' });
    await expect(item).toHaveAttribute('aria-checked', 'false');
    await expect(page.getByRole('menuitem', { name: 'Keyboard Shortcuts' }).or(item).first()).toBeFocused();
    await item.click();
    await expect.poll(() => page.evaluate(() => window.panelCalls)).toEqual([{ shown: true }]);
    await page.keyboard.press('F10');
    await nextFrames(page);
    await expect(item).toHaveAttribute('aria-checked', 'true');
    await page.keyboard.press('Escape');

    await page.addInitScript(() => { window.panelShown = true; });
    await page.reload();
    await page.keyboard.press('F10');
    await nextFrames(page);
    await expect(item, 'the host\'s answer after a restart').toHaveAttribute('aria-checked', 'true');
    await item.press('Enter');
    await expect.poll(() => page.evaluate(() => window.panelCalls)).toEqual([{ shown: false }]);
    await page.keyboard.press('F10');
    await nextFrames(page);
    await expect(item).toHaveAttribute('aria-checked', 'false');
  });

  const without = [
    ['an ordinary browser', undefined],
    ['a shell that refuses it', () => { window.panelShown = 'refused'; }],
  ];
  for (const [where, before] of without) {
    test(`not in ${where}`, async ({ page }) => {
      if (before) await page.addInitScript(before);
      await openBoard(page, { at: Date.parse('2024-12-17T12:00:00Z'), ...(before ? { init: panelShell } : {}) });
      await page.keyboard.press('F10');
      await nextFrames(page);
      await expect(page.getByRole('menuitem', { name: 'Keyboard Shortcuts' })).toBeVisible();
      await expect(page.getByRole('menuitemcheckbox')).toHaveCount(0);
    });
  }
});
