import { test, expect } from '@playwright/test';
import { openBoard, rowId, shownRows, pulses, openRenameFor, stored } from './helpers.mjs';

const AT = Date.parse('2024-01-15T12:00:00Z');

// Shown rows without a found-through line: those found by their identifier, today's name or label.
function rowsFoundByName(page) {
  return page.evaluate(() => [...document.querySelectorAll('.tz-row')]
    .filter((row) => row.style.display !== 'none' && !row.querySelector('.tz-via')).map((row) => row.dataset.id));
}

test('the filter matches identifiers with underscores and punctuation as spaces, in any case, and shows the block when nothing does', async ({ page }) => {
  await openBoard(page, { at: AT });
  const all = await page.locator('.tz-row').count();
  const search = page.locator('#search-input');
  const noResults = page.locator('#no-results-state');
  await search.focus();
  await expect.poll(() => page.evaluate(() => boardForTests.loaded().places), 'the place index loads').toBe(true);
  // [query, rows expected to show (null: every row), no-results block shown]
  const cases = [
    ['new y', ['America/New_York'], false],
    ['new_york', ['America/New_York'], false],
    ['zzqx', [], true],
    ['NEW Y', ['America/New_York'], false],
    ['   ', null, false],
    ['', null, false],
  ];
  for (const [query, rows, empty] of cases) {
    await search.fill(query);
    const shown = await shownRows(page);
    if (rows === null) expect(shown.length, `"${query}"`).toBe(all);
    else expect(await rowsFoundByName(page), `"${query}"`).toEqual(rows);
    if (rows !== null && rows.length === 0) expect(shown, `"${query}"`).toEqual([]);
    if (empty) {
      await expect(noResults).toBeVisible();
      await expect(noResults).toHaveText('No timezones match your search');
      await expect(page.locator('#tz-list')).toBeHidden();
    } else {
      await expect(noResults).toBeHidden();
      await expect(page.locator('#tz-list')).toBeVisible();
    }
    await expect(page.locator('#clear-search')).toHaveClass(query.length ? /visible/ : /^clear-search$/);
  }

  // Every identifier holding the word shows, and so does every other zone of the country: by the
  // identifier it has today (America/Buenos_Aires is America/Argentina/Buenos_Aires), or marked.
  await search.fill('argentina');
  const argentina = await page.evaluate(() => boardForTests.zones().filter((tz) => tz.toLowerCase().includes('argentina')));
  const shown = await shownRows(page);
  expect(shown).toEqual(expect.arrayContaining(argentina));
  expect(argentina.length).toBeGreaterThan(5);
  const others = await page.evaluate(async (zones) => {
    const links = (await import('/core/zone_links.js')).default;
    return zones.map((tz) => [tz, links[tz] ?? tz,
      document.getElementById('tz-' + tz.replaceAll('/', '-')).querySelector('.tz-via')?.textContent ?? '']);
  }, shown.filter((zone) => !argentina.includes(zone)));
  for (const [tz, today, via] of others) expect(today.includes('Argentina') || via === 'Argentina', tz).toBe(true);
});

test('a label is searched as well as the identifier, and its row comes before places found by name', async ({ page }) => {
  await openBoard(page, { at: AT, storage: { 'velto-labels': '{"Asia/Tokyo":"Home"}' } });
  for (const query of ['HOME', 'home', 'tokyo']) {
    await page.locator('#search-input').fill(query);
    const shown = await shownRows(page);
    expect(shown[0], query).toBe('Asia/Tokyo');
    expect(await rowsFoundByName(page), query).toEqual(['Asia/Tokyo']);
  }
  await page.locator('#search-input').fill('hom');
  expect(await shownRows(page)).toContain('Asia/Tokyo');
});

test('deleting characters brings back the same rows, and the clear control resets everything', async ({ page }) => {
  await openBoard(page, { at: AT, touchHost: true });
  await page.evaluate(() => { document.getElementById('tz-Europe-Paris').marked = true; });
  const search = page.locator('#search-input');
  await search.pressSequentially('parisx');
  await expect(page.locator('#no-results-state')).toBeVisible();
  await search.press('Backspace');
  const shown = await shownRows(page);
  expect(shown[0]).toBe('Europe/Paris');
  for (const tz of shown.slice(1)) await expect(page.locator(`#${rowId(tz)} .tz-via`), tz).toHaveText(/paris/i);
  expect(await page.evaluate(() => document.getElementById('tz-Europe-Paris').marked), 'rows are not rebuilt').toBe(true);

  await search.fill('zzz');
  await page.locator('body').click({ position: { x: 5, y: 400 } });
  await pulses(page);
  await page.locator('#clear-search').click();
  await expect(search).toHaveValue('');
  await expect(search).toBeFocused();
  expect((await shownRows(page)).length).toBe(await page.locator('.tz-row').count());
  await expect(page.locator('#no-results-state')).toBeHidden();
  await expect(page.locator('#clear-search')).not.toHaveClass(/visible/);
  expect(await pulses(page)).toEqual(['LIGHT']);
});

test('a standing query is applied again after every rebuild', async ({ page }) => {
  // A label no place in the world is called.
  await openBoard(page, { at: AT, storage: { 'velto-labels': '{"Asia/Tokyo":"Zuhausez"}' } });
  await page.locator('#search-input').fill('zuhausez');
  expect(await shownRows(page)).toEqual(['Asia/Tokyo']);
  await page.locator(`#${rowId('Asia/Tokyo')} .pin-action`).click();
  expect(await shownRows(page)).toEqual(['Asia/Tokyo']);
  expect(await stored(page, 'velto-pinned')).toBe('["Asia/Tokyo"]');

  await openRenameFor(page, 'Asia/Tokyo');
  await page.locator('#rename-input').fill('Work');
  await page.locator('#rename-input').press('Enter');
  expect(await shownRows(page)).toEqual([]);
  await expect(page.locator('#no-results-state')).toBeVisible();
});
