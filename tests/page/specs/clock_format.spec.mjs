import { test, expect } from '@playwright/test';
import { openBoard, showRow, tzDate, nextFrames, openMenu, rowId } from './helpers.mjs';

// 21:05 in London: an evening hour, so 12- and 24-hour forms differ everywhere.
const AT = Date.parse('2024-01-15T21:05:00Z');

async function openWithDesktop(page, format, options = {}) {
  await page.addInitScript((value) => { window.desktopClock = value; }, format);
  await openBoard(page, { at: AT, desktop: true, ...options });
  await nextFrames(page);
}

// What date(1) shows for a zone at AT, in the desktop's form.
function oracle(zone, format, at = AT) {
  return format === '12h' ? tzDate(zone, at, '%-I:%M %P') : tzDate(zone, at, '%H:%M');
}

async function copyTime(page, tz) {
  await openMenu(page, tz);
  await page.locator('#cm-copy').click();
  return page.evaluate(() => navigator.clipboard.readText());
}

test.describe('every time on the board follows the desktop clock format', () => {
  test.use({ permissions: ['clipboard-read', 'clipboard-write'] });

  // A shell that cannot answer, or answers with a value desktops do not define, keeps 24 hours.
  const cases = [
    { format: '12h', form: '12h' },
    { format: '24h', form: '24h' },
    { format: 'fails', form: '24h' },
    { format: '12-hour', form: '24h' },
  ];
  for (const { format, form } of cases) {
    test(`desktop says ${format}: header, time editor, rows, floating windows and Copy Time read ${form}`, async ({ page }) => {
      await openWithDesktop(page, format);
      await expect(page.locator('#main-time')).toHaveText(oracle('Europe/London', form));
      await page.locator('#main-time').click();
      await expect(page.locator('#time-entry'), 'the typed-time editor starts from the shown time')
        .toHaveValue(oracle('Europe/London', form));
      await page.keyboard.press('Escape');
      for (const zone of ['Asia/Tokyo', 'America/New_York', 'Australia/Adelaide']) {
        const row = await showRow(page, zone);
        expect(row.time, zone).toBe(oracle(zone, form));
      }
      await page.locator(`#${rowId('Asia/Tokyo')}`).dblclick({ position: { x: 400, y: 30 } });
      await expect(page.locator('.fw-time-val')).toHaveText(oracle('Asia/Tokyo', form));
      expect(await copyTime(page, 'America/New_York'))
        .toBe(`London: ${oracle('Europe/London', form)} - New York: ${oracle('America/New_York', form)}`);
    });
  }
});

test('noon and midnight read 12 in the 12-hour form; icons and offsets stay those of the 24-hour clock', async ({ page }) => {
  await openWithDesktop(page, '12h');
  const cases = [
    // zone, instant, its 12-hour time, icon
    ['Europe/London', '2024-01-15T00:00:00Z', '12:00 am', 'moon'],
    ['Europe/London', '2024-01-15T12:00:00Z', '12:00 pm', 'sun'],
    ['Asia/Tokyo', '2024-01-15T08:59:00Z', '5:59 pm', 'sun'],
    ['Asia/Tokyo', '2024-01-15T09:00:00Z', '6:00 pm', 'moon'],
    ['America/New_York', '2024-01-15T10:30:00Z', '5:30 am', 'moon'],
    ['America/New_York', '2024-01-15T11:00:00Z', '6:00 am', 'sun'],
  ];
  for (const [zone, instant, time, icon] of cases) {
    await page.evaluate((t) => boardForTests.setBaseTime(t), Date.parse(instant));
    const row = await showRow(page, zone);
    expect([row.time, row.icon], `${zone} at ${instant}`).toEqual([time, icon]);
  }
  await page.evaluate((t) => boardForTests.setBaseTime(t), AT);
  const offsets = {};
  for (const zone of ['Asia/Tokyo', 'Pacific/Honolulu', 'Pacific/Kiritimati']) {
    offsets[zone] = (await showRow(page, zone)).offset;
  }
  // 9:05 pm in London against 6:05 am and 11:05 am: the day period counts, not the digits alone.
  expect(offsets).toEqual({ 'Asia/Tokyo': '+9h', 'Pacific/Honolulu': '-10h', 'Pacific/Kiritimati': '+14h' });
});

test('a change on the desktop switches every clock at once, keeping pins, the scrubbed time and the page', async ({ page }) => {
  await openWithDesktop(page, '24h');
  await page.locator(`#${rowId('Asia/Tokyo')} .pin-action`).click();
  const box = await page.locator('#main-time').boundingBox();
  await page.mouse.move(box.x + 50, box.y + 20);
  await page.mouse.down();
  await page.mouse.move(box.x + 200, box.y + 20, { steps: 5 });
  await page.mouse.up();
  await nextFrames(page);
  const scrubbed = await page.evaluate(() => boardForTests.baseTime());
  expect(scrubbed).not.toBe(AT);
  await page.locator(`#${rowId('Asia/Tokyo')}`).dblclick({ position: { x: 400, y: 30 } });
  await page.evaluate(() => { window.sameDocument = true; });

  // A row scrolled into view is drawn when the engine reports it in view, a moment after the scroll.
  const shown = () => page.evaluate(() => [
    document.getElementById('main-time').textContent,
    document.querySelector('#tz-Asia-Tokyo .tz-time').textContent,
    document.querySelector('.fw-time-val').textContent,
  ]);
  const expected = (form) => [oracle('Europe/London', form, scrubbed), oracle('Asia/Tokyo', form, scrubbed),
    oracle('Asia/Tokyo', form, scrubbed)];
  // The double click scrolls the pinned row back into view, and the row is drawn as it arrives there.
  await expect.poll(shown).toEqual(expected('24h'));

  await page.evaluate(() => window.announceClockFormat('12h'));
  await nextFrames(page);
  await expect.poll(shown).toEqual(expected('12h'));
  await page.evaluate(() => window.announceClockFormat('24h'));
  await nextFrames(page);
  await expect.poll(shown).toEqual(expected('24h'));

  expect(await page.evaluate(() => [window.sameDocument, boardForTests.baseTime(), localStorage.getItem('velto-pinned')]))
    .toEqual([true, scrubbed, '["Asia/Tokyo"]']);
  await expect(page.locator('.floating-window')).toHaveCount(1);
});

test('a change announced before the first answer wins over that answer', async ({ page }) => {
  await openWithDesktop(page, 'late');
  await expect(page.locator('#main-time')).toHaveText('21:05');
  await page.evaluate(() => window.announceClockFormat('12h'));
  await page.evaluate(() => window.releaseAnswer('24h'));
  await nextFrames(page);
  await expect(page.locator('#main-time')).toHaveText('9:05 pm');
});

test.describe('with a 12-hour desktop clock', () => {
  test.use({ timezoneId: 'America/New_York' });
  test('the clock-change hint and the skipped-time note read in 12 hours', async ({ page }) => {
    // Saturday 7 March 2026, 10:00 in New York; the clocks go forward at 02:00 the next morning.
    await openWithDesktop(page, '12h', { at: Date.parse('2026-03-07T15:00:00Z') });
    await page.waitForFunction(() => boardForTests.loaded().clockChanges);
    await page.evaluate(() => boardForTests.setBaseTime(boardForTests.baseTime()));
    await expect(page.locator('#header .change-mark')).toHaveAttribute('aria-label', 'Clocks go forward 1 h on Sun 8 Mar, 2:00 am');
    await expect(page.locator('#time-entry')).toBeAttached();
    await page.locator('#main-time').click();
    await page.locator('#time-entry').fill('tomorrow 2:30am');
    await page.keyboard.press('Enter');
    await nextFrames(page);
    await expect(page.locator('#time-note')).toHaveText(
      '2:30 am is skipped in New York that day: clocks go forward 1 hour, so 3:30 am.');
  });
});
