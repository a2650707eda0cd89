import { test, expect } from '@playwright/test';
import { readFileSync } from 'node:fs';
import {
  openBoard, listedZone, readRow, rowId, shownRows, stored, collectPageErrors, tzOffsetMinutes, tzDate, showRow,
} from './helpers.mjs';

const AT = Date.parse('2024-01-15T12:00:00Z');

// The rows shown for a query, each with the found-through line it carries ('' for none).
async function search(page, query) {
  await page.locator('#search-input').fill(query);
  return page.evaluate(() => [...document.querySelectorAll('.tz-row')]
    .filter((row) => row.style.display !== 'none')
    .map((row) => ({ tz: row.dataset.id, via: row.querySelector('.tz-via')?.textContent ?? '' })));
}

// The place index loads on the first use of the search; a search before that keeps to identifiers.
async function openWithPlaces(page, options) {
  await openBoard(page, options);
  await page.locator('#search-input').focus();
  await expect.poll(() => page.evaluate(() => boardForTests.loaded().places), 'the place index loads').toBe(true);
}

test('the place index loads only once the search is about to be used: the pointer over the field or its focus', async ({ page }) => {
  const asked = [];
  page.on('request', (request) => { if (request.url().endsWith('/place_index.js')) asked.push(request.url()); });
  await openBoard(page, { at: AT });
  await page.mouse.move(5, 5);
  await page.waitForTimeout(500);
  expect(asked, 'nothing asks for the index before the search is near').toEqual([]);
  expect(await page.evaluate(() => boardForTests.loaded().places)).toBe(false);
  await page.locator('#search-input').hover();
  await expect.poll(() => page.evaluate(() => boardForTests.loaded().places), 'the index loads on the way to the field').toBe(true);
  await page.locator('#search-input').focus();
  expect(asked, 'and only once').toHaveLength(1);
});

test('rows show the names zones have today, and the list sorts by them', async ({ page }) => {
  await openBoard(page, { at: AT });
  // [spellings engines use, city shown, region shown]
  const cases = [
    [['Asia/Kolkata', 'Asia/Calcutta'], 'Kolkata', 'Asia'],
    [['Europe/Kyiv', 'Europe/Kiev'], 'Kyiv', 'Europe'],
    [['Asia/Ho_Chi_Minh', 'Asia/Saigon'], 'Ho Chi Minh', 'Asia'],
    [['Asia/Yangon', 'Asia/Rangoon'], 'Yangon', 'Asia'],
    [['Asia/Kathmandu', 'Asia/Katmandu'], 'Kathmandu', 'Asia'],
    [['America/Nuuk', 'America/Godthab'], 'Nuuk', 'America'],
  ];
  for (const [names, city, region] of cases) {
    const tz = await listedZone(page, ...names);
    await expect(page.locator(`#${rowId(tz)}`), 'the engine identifier stays the row key').toHaveAttribute('data-id', tz);
    expect(await readRow(page, tz), tz).toMatchObject({ city, region });
  }
  const cities = await page.evaluate(() => [...document.querySelectorAll('.tz-city')].map((el) => el.textContent));
  const kolkata = cities.indexOf('Kolkata');
  expect(cities.slice(kolkata - 1, kolkata + 2).map((c) => c.localeCompare('Kolkata'))).toEqual([-1, 0, 1]);
  expect(cities.filter((c) => c === 'Kyiv')).toHaveLength(1);
});

test.describe('in a renamed zone', () => {
  test.use({ timezoneId: 'Asia/Kolkata' });
  test('the reference label uses today\'s name', async ({ page }) => {
    await openBoard(page, { at: AT });
    await expect(page.locator('#local-name')).toHaveText('Kolkata');
  });
});

test('search finds zones by names, countries, cities, abbreviations and offsets', async ({ page }) => {
  await openWithPlaces(page, { at: AT });
  // [query, spellings of a zone that must be shown, the line under its city ('' when found by its own name)]
  const cases = [
    ['Kolkata', ['Asia/Kolkata', 'Asia/Calcutta'], ''],
    ['kyiv', ['Europe/Kyiv', 'Europe/Kiev'], ''],
    ['Saigon', ['Asia/Ho_Chi_Minh', 'Asia/Saigon'], /^(Saigon)?$/],
    ['India', ['Asia/Kolkata', 'Asia/Calcutta'], 'India'],
    ['in', ['Asia/Kolkata', 'Asia/Calcutta'], 'India'],
    ['Japan', ['Asia/Tokyo'], 'Japan'],
    ['united kingdom', ['Europe/London'], 'United Kingdom'],
    ['Britain (UK)', ['Europe/London'], 'United Kingdom'],
    ['South Korea', ['Asia/Seoul'], 'South Korea'],
    ['korea south', ['Asia/Seoul'], 'South Korea'],
    ['Mumbai', ['Asia/Kolkata', 'Asia/Calcutta'], 'Mumbai, India'],
    ['San Francisco', ['America/Los_Angeles'], 'San Francisco, United States'],
    ['munich', ['Europe/Berlin'], 'Munich, Germany'],
    ['Zürich', ['Europe/Zurich'], ''],
    ['ZURICH', ['Europe/Zurich'], ''],
    ['Malmo', ['Europe/Stockholm'], 'Malmö, Sweden'],
    ['malmö', ['Europe/Stockholm'], 'Malmö, Sweden'],
    ['Koln', ['Europe/Berlin'], 'Köln, Germany'],
    ['Cologne', ['Europe/Berlin'], 'Cologne, Germany'],
    ['Nuremberg', ['Europe/Berlin'], 'Nuremberg, Germany'],
    ['nürnberg', ['Europe/Berlin'], 'Nürnberg, Germany'],
    ['Hanover', ['Europe/Berlin'], 'Hanover, Germany'],
    ['Frankfurt', ['Europe/Berlin'], 'Frankfurt, Germany'],
    ['Geneva', ['Europe/Zurich'], 'Geneva, Switzerland'],
    ['Geneva', ['America/Chicago'], 'Geneva, United States'],
    ['Gothenburg', ['Europe/Stockholm'], 'Gothenburg, Sweden'],
    ['Göteborg', ['Europe/Stockholm'], 'Göteborg, Sweden'],
    ['Ghent', ['Europe/Brussels'], 'Ghent, Belgium'],
    ['Antwerp', ['Europe/Brussels'], 'Antwerp, Belgium'],
    ['Antwerpen', ['Europe/Brussels'], 'Antwerpen, Belgium'],
    ['Bruges', ['Europe/Brussels'], 'Bruges, Belgium'],
    ['Seville', ['Europe/Madrid'], 'Seville, Spain'],
    ['Cracow', ['Europe/Warsaw'], 'Cracow, Poland'],
    ['Krakow', ['Europe/Warsaw'], 'Kraków, Poland'],
    ['Odessa', ['Europe/Kyiv', 'Europe/Kiev'], 'Odessa, Ukraine'],
    ['Bangalore', ['Asia/Kolkata', 'Asia/Calcutta'], 'Bangalore, India'],
    ['Fez', ['Africa/Casablanca'], 'Fez, Morocco'],
    ['lodz', ['Europe/Warsaw'], 'Łódź, Poland'],
    ['ŁÓDŹ', ['Europe/Warsaw'], 'Łódź, Poland'],
    ['giessen', ['Europe/Berlin'], 'Gießen, Germany'],
    ['Duesseldorf', ['Europe/Berlin'], 'Düsseldorf, Germany'],
    ['diyarbakir', ['Europe/Istanbul'], /^Diyarbakır, /],
    ['winston  salem', ['America/New_York'], 'Winston-Salem, United States'],
    ['St Etienne', ['Europe/Paris'], 'Saint-Étienne, France'],
    ['Maanshan', ['Asia/Shanghai'], 'Ma’anshan, China'],
    ['PST', ['America/Los_Angeles'], 'PST'],
    ['pst', ['Asia/Manila'], 'PST'],
    ['CET', ['Europe/Paris'], 'CET'],
    ['cest', ['Europe/Berlin'], 'CEST'],
    ['IST', ['Asia/Kolkata', 'Asia/Calcutta'], 'IST'],
    ['IST', ['Europe/Dublin'], 'IST'],
    ['IST', ['Asia/Jerusalem'], 'IST'],
    ['+5:30', ['Asia/Kolkata', 'Asia/Calcutta'], 'UTC+5:30'],
    ['UTC+9', ['Asia/Tokyo'], 'UTC+9'],
    ['GMT-3', ['America/Sao_Paulo'], 'UTC-3'],
    ['utc +0545', ['Asia/Kathmandu', 'Asia/Katmandu'], 'UTC+5:45'],
    ["St. John's", ['America/St_Johns'], ''],
    ['new_york', ['America/New_York'], ''],
  ];
  for (const [query, names, via] of cases) {
    const tz = await listedZone(page, ...names);
    const found = (await search(page, query)).find((row) => row.tz === tz);
    expect(found, `"${query}" shows ${tz}`).toBeDefined();
    if (via instanceof RegExp) expect(found.via, query).toMatch(via);
    else expect(found.via, query).toBe(via);
  }
});

// Names as both the place index (folded when it is built) and the search (folding what is typed)
// must fold them.
const FOLDED_NAMES = readFileSync(new URL('../../folded_names.tsv', import.meta.url), 'utf8')
  .split('\n').filter((line) => line && !line.startsWith('#')).map((line) => line.split('\t'));

test('the search folds what is typed as the place index folds its city names', async ({ page }) => {
  await openBoard(page, { at: AT });
  const read = await page.evaluate(async (names) => {
    const { normalize, cityLineName } = await import('/core/place_finder.js');
    const index = (await import('/core/place_index.js')).default;
    const lines = index.cities.split('\n').slice(0, -1);
    const keys = index.cityKeys.split('\n').slice(1, -1);
    return {
      table: names.map((name) => normalize(name)),
      lines: [lines.length, keys.length],
      unlike: lines.map((line, n) => [cityLineName(line.split('\t')[0]), keys[n].split('\t')[0]])
        .filter(([name, key]) => normalize(name) !== key).slice(0, 5),
    };
  }, FOLDED_NAMES.map(([name]) => name));
  FOLDED_NAMES.forEach(([name, folded], n) => expect(read.table[n], JSON.stringify(name)).toBe(folded));
  expect(read.lines[0]).toBeGreaterThan(10000);
  expect(read.lines[1], 'a line of names for every city').toBe(read.lines[0]);
  expect(read.unlike, 'city lines whose folded name the search would not type').toEqual([]);
});

test('an abbreviation or offset shared by several zones shows them all, and the old rule still finds its rows', async ({ page }) => {
  await openWithPlaces(page, { at: AT });
  const ist = (await search(page, 'IST')).map((row) => row.tz);
  expect(ist).toEqual(expect.arrayContaining([await listedZone(page, 'Asia/Kolkata', 'Asia/Calcutta'), 'Europe/Dublin', 'Asia/Jerusalem']));
  // Every zone nine hours ahead of UTC in January, from the engine itself.
  const nine = await page.evaluate((at) => boardForTests.zones().filter((tz) => new Intl.DateTimeFormat('en-US',
    { timeZone: tz, timeZoneName: 'longOffset' }).format(at).endsWith('GMT+09:00')), AT);
  expect((await search(page, 'UTC+9')).map((row) => row.tz).sort()).toEqual(nine.sort());

  for (const query of ['argentina', 'europe', 'new y', 'america/st', 'a']) {
    const oldRule = await page.evaluate((q) => boardForTests.zones().filter((tz) => tz.toLowerCase().replace(/_/g, ' ').includes(q)), query);
    const shown = (await search(page, query)).map((row) => row.tz);
    expect(shown, query).toEqual(expect.arrayContaining(oldRule));
  }
});

test('rows found by their own name come first; clearing the search restores the list and removes the lines', async ({ page }) => {
  await openWithPlaces(page, { at: AT });
  const home = await page.evaluate(() => [...document.querySelectorAll('.tz-row')].map((row) => row.dataset.id));
  // Paris, Texas lies in Chicago's zone, which the list holds before Paris.
  const rows = await search(page, 'paris');
  expect(rows[0]).toEqual({ tz: 'Europe/Paris', via: '' });
  expect(rows.find((row) => row.tz === 'America/Chicago')).toEqual({ tz: 'America/Chicago', via: 'Paris, United States' });
  const found = rows.slice(1).map((row) => row.tz);
  expect(found, 'rows of one rank keep the list order').toEqual(home.filter((tz) => found.includes(tz)));

  // The last query before clearing: part of a name, a place's whole name, a whole code.
  for (const last of ['par', 'köln', 'LA']) {
    await search(page, 'mumbai');
    await search(page, last);
    await page.locator('#clear-search').click();
    expect(await page.evaluate(() => [...document.querySelectorAll('.tz-row')].map((row) => row.dataset.id)),
      `the list after clearing "${last}"`).toEqual(home);
    await expect(page.locator('.tz-via')).toHaveCount(0);
  }

  const kolkata = await listedZone(page, 'Asia/Kolkata', 'Asia/Calcutta');
  await search(page, 'mumbai');
  await expect(page.locator(`#${rowId(kolkata)} .tz-via`)).toHaveText('Mumbai, India');
  await expect(page.locator(`#${rowId(kolkata)} .tz-via`)).toHaveCSS('font-size', '11.2px');
  await search(page, 'kolkata');
  await expect(page.locator(`#${rowId(kolkata)} .tz-via`)).toHaveCount(0);
});

test.describe('pins and labels stored under either spelling apply to the listed zone', () => {
  // [what the engine lists in place of the other spelling, the stored spelling]
  const cases = [
    ['the old name', null, 'Asia/Kolkata', 'Europe/Kyiv'],
    ['the new name', ['Asia/Calcutta', 'Asia/Kolkata'], 'Asia/Calcutta', 'Europe/Kiev'],
  ];
  for (const [engine, swap, pinned, labelled] of cases) {
    test(`an engine listing ${engine}`, async ({ page }) => {
      await openBoard(page, {
        at: AT,
        storage: { 'velto-pinned': JSON.stringify([pinned]), 'velto-labels': JSON.stringify({ [labelled]: 'Family' }) },
        init: swap ? new Function(`const original = Intl.supportedValuesOf;
          Intl.supportedValuesOf = (key) => original(key).map((tz) => (tz === ${JSON.stringify(swap[0])} ? ${JSON.stringify(swap[1])} : tz));`) : undefined,
      });
      const india = await listedZone(page, 'Asia/Kolkata', 'Asia/Calcutta');
      const ukraine = await listedZone(page, 'Europe/Kyiv', 'Europe/Kiev');
      expect(india).not.toBe(pinned);
      expect(await page.evaluate(() => document.querySelector('.tz-row').dataset.id)).toBe(india);
      expect(await readRow(page, india)).toMatchObject({ city: 'Kolkata', pinned: true });
      expect((await readRow(page, ukraine)).city).toBe('Family');
      expect(await page.locator('.tz-row.pinned').count()).toBe(1);

      await page.locator(`#${rowId(india)} .pin-action`).click();
      expect(await stored(page, 'velto-pinned')).toBe('[]');
      await expect(page.locator('.tz-row.pinned')).toHaveCount(0);
    });
  }
});

test('no query breaks the search, and a missing or broken index leaves the old rule working', async ({ page }) => {
  const errors = collectPageErrors(page);
  await openWithPlaces(page, { at: AT });
  const all = await page.locator('.tz-row').count();
  for (const query of ['😀🕒', 'القاهرة', 'x'.repeat(10000), '+', 'utc+99', '.*(', '\u0000', '+5:30'.repeat(2000), ' ,;- ']) {
    await search(page, query);
  }
  await page.locator('#clear-search').click();
  expect(await page.locator('.tz-row').count()).toBe(all);
  expect((await shownRows(page)).length).toBe(all);
  expect(errors).toEqual([]);
});

test.describe('without a usable place index', () => {
  const bodies = [
    ['missing', null],
    ['cut short', 'export default {"zones":["Asia/Tokyo"'],
    ['of another shape', 'export default {"zones":5,"countries":[],"abbreviations":[],"cities":""};'],
    ['with broken entries', 'export default {"zones":[7],"countries":[[1,2,3]],"abbreviations":[[null]],"offsets":[["x"]],"cities":"\\t\\t\\n"};'],
    ['with city names out of step with their lines', 'export default {"zones":["Asia/Kolkata"],"countries":[],"abbreviations":[],"offsets":[],"cities":"Mumbai\\tIN\\t9\\nHome\\n","cityKeys":"\\nmumbai\\nhome\\n\\nmumbai\\tkolkata\\n"};'],
    ['with city names of another shape', 'export default {"zones":[],"countries":[],"abbreviations":[],"cities":"Mumbai\\tIN\\t0\\n","cityKeys":42};'],
  ];
  for (const [name, body] of bodies) {
    test(`${name}: the search keeps to identifiers, labels and today's names`, async ({ page }) => {
      const errors = collectPageErrors(page);
      await page.route('**/place_index.js', (route) => (body === null
        ? route.fulfill({ status: 404, body: '' })
        : route.fulfill({ status: 200, contentType: 'text/javascript', body })));
      await openBoard(page, { at: AT, storage: { 'velto-labels': '{"Asia/Tokyo":"Home"}' } });
      const kolkata = await listedZone(page, 'Asia/Kolkata', 'Asia/Calcutta');
      expect((await search(page, 'kolkata')).map((row) => row.tz)).toEqual([kolkata]);
      expect((await search(page, 'home')).map((row) => row.tz)).toEqual(['Asia/Tokyo']);
      expect(await search(page, 'mumbai')).toEqual([]);
      await expect(page.locator('#no-results-state')).toBeVisible();
      expect(errors).toEqual([]);
    });
  }
});

test.describe('a search that depends on the instant', () => {
  test.use({ timezoneId: 'America/Chicago' });
  test('follows the base time: offsets are searched again when the time moves', async ({ page }) => {
    // Saturday 7 March 2026: New York and Toronto are at UTC-5 until the 8th, Chicago after it.
    await openWithPlaces(page, { at: Date.parse('2026-03-07T18:00:00Z') });
    const newYork = await listedZone(page, 'America/New_York');
    const chicago = await listedZone(page, 'America/Chicago');
    let rows = (await search(page, 'UTC-5')).map((row) => row.tz);
    expect(rows).toContain(newYork);
    expect(rows).not.toContain(chicago);

    await page.locator('#main-time').click();
    await page.locator('#time-entry').fill('2026-03-09 12:00');
    await page.keyboard.press('Enter');
    await page.clock.runFor(50);
    rows = await page.evaluate(() => [...document.querySelectorAll('.tz-row')]
      .filter((row) => row.style.display !== 'none').map((row) => row.dataset.id));
    expect(rows, 'New York is at UTC-4 now').not.toContain(newYork);
    expect(rows, 'Chicago is at UTC-5 now').toContain(chicago);
    await expect(page.locator('#search-input')).toHaveValue('UTC-5');
  });

  test('offsets are read at the instant shown, not at the one of an earlier search', async ({ page }) => {
    await openWithPlaces(page, { at: Date.parse('2026-01-15T18:00:00Z') });
    const paris = await listedZone(page, 'Europe/Paris');
    expect((await search(page, 'UTC+1')).map((row) => row.tz)).toContain(paris);
    await page.locator('#main-time').click();
    await page.locator('#time-entry').fill('2026-07-15 12:00');
    await page.keyboard.press('Enter');
    await page.clock.runFor(50);
    expect((await search(page, 'UTC+2')).map((row) => row.tz), 'Paris keeps summer time in July').toContain(paris);
    expect((await search(page, 'UTC+1')).map((row) => row.tz)).not.toContain(paris);
  });
});

test('"UTC" and "Z" find every zone at UTC+0 at the instant shown', async ({ page }) => {
  await openWithPlaces(page, { at: AT });
  const listed = await page.evaluate(() => boardForTests.zones());
  const atZero = listed.filter((tz) => tzOffsetMinutes(tz, AT) === 0);
  for (const query of ['UTC', 'utc', 'Z']) {
    const rows = (await search(page, query)).map((row) => row.tz);
    for (const tz of atZero) expect(rows, `${query} finds ${tz}`).toContain(tz);
  }
  const london = (await search(page, 'UTC')).find((row) => row.tz === 'Europe/London');
  expect(london?.via).toBe('UTC+0');
});

test('labels of one zone stored under both its spellings: the one kept applies, the other is backed up', async ({ page }) => {
  const labels = JSON.stringify({ 'Asia/Kolkata': 'Mumbai office', 'Asia/Calcutta': 'Delhi' });
  await openBoard(page, { at: AT, storage: { 'velto-labels': labels } });
  const india = await listedZone(page, 'Asia/Kolkata', 'Asia/Calcutta');
  const kept = india === 'Asia/Calcutta' ? 'Delhi' : 'Mumbai office';
  expect((await readRow(page, india)).city).toBe(kept);
  // The next save rewrites the labels; what could not apply survives in the backup.
  await page.locator(`#${rowId('Asia/Tokyo')}`).click({ button: 'right' });
  await page.clock.runFor(50);
  await page.locator('#cm-rename').click();
  await page.clock.runFor(50);
  await page.locator('#rename-input').fill('Tokyo team');
  await page.keyboard.press('Enter');
  expect(await stored(page, 'velto-labels.unreadable')).toBe(labels);
  expect(JSON.parse(await stored(page, 'velto-labels'))).toEqual({ [india]: kept, 'Asia/Tokyo': 'Tokyo team' });
});

test('zones the engine lists under a linked name are found by offset, abbreviation, country and city', async ({ page }) => {
  await openWithPlaces(page, { at: AT });
  // [query, every spelling of a zone that must be among the rows]
  const cases = [
    ['UTC+1', ['Europe/Vatican'], ['Europe/San_Marino'], ['Europe/Bratislava'], ['Europe/Podgorica'], ['Europe/Busingen'], ['Arctic/Longyearbyen']],
    ['CET', ['Europe/Vatican'], ['Europe/San_Marino'], ['Europe/Bratislava'], ['Europe/Podgorica'], ['Arctic/Longyearbyen']],
    ['EST', ['America/Coral_Harbour', 'America/Atikokan']],
    ['Slovakia', ['Europe/Bratislava']],
    ['Montenegro', ['Europe/Podgorica']],
    ['Aland Islands', ['Europe/Mariehamn']],
    ['Caribbean Netherlands', ['America/Kralendijk']],
    ['Sint Maarten', ['America/Lower_Princes']],
    ['St. Martin', ['America/Marigot']],
    ['St. Barthelemy', ['America/St_Barthelemy']],
    ['Chuuk', ['Pacific/Chuuk', 'Pacific/Truk']],
    ['Pohnpei', ['Pacific/Pohnpei', 'Pacific/Ponape']],
    ['Atikokan', ['America/Atikokan', 'America/Coral_Harbour']],
    ['Asmara', ['Africa/Asmara', 'Africa/Asmera']],
    ['Eritrea', ['Africa/Asmara', 'Africa/Asmera']],
  ];
  for (const [query, ...zones] of cases) {
    const rows = (await search(page, query)).map((row) => row.tz);
    for (const spellings of zones) {
      const tz = await listedZone(page, ...spellings);
      expect(rows, `${query} finds ${tz}`).toContain(tz);
    }
  }
});

test('everyday names find their places first, and found-through lines name countries', async ({ page }) => {
  await openWithPlaces(page, { at: AT });
  const usZones = new Set(readFileSync('/usr/share/zoneinfo/zone.tab', 'utf8').split('\n')
    .filter((line) => line.startsWith('US\t')).map((line) => line.split('\t')[2]));
  // [query, the first row shown must be one of these, a found-through line that must show]
  const cases = [
    ['USA', [...usZones], 'United States'],
    ['US', [...usZones], 'United States'],
    ['NYC', ['America/New_York'], 'NYC, United States'],
    ['LA', ['America/Los_Angeles'], 'LA, United States'],
    ['SF', ['America/Los_Angeles'], 'SF, United States'],
    ['Holland', ['Europe/Amsterdam'], 'Netherlands'],
    ['Ivory Coast', ['Africa/Abidjan'], 'Côte d’Ivoire'],
    ['München', ['Europe/Berlin'], 'München, Germany'],
    ['new  york', ['America/New_York'], null],
    ['Kosovo', ['Europe/Belgrade'], 'Kosovo'],
  ];
  for (const [query, firsts, via] of cases) {
    const rows = await search(page, query);
    expect(firsts, `${query}: first row ${rows[0]?.tz}`).toContain(rows[0]?.tz);
    if (via) expect(rows.map((row) => row.via), query).toContain(via);
    for (const row of rows) expect(row.via, `${query}: no bare country code`).not.toMatch(/, [A-Z]{2}$/);
  }
  // "St." and "Saint" are one word: both St. Petersburgs show.
  const petersburg = (await search(page, 'St. Petersburg')).map((row) => row.via);
  expect(petersburg).toEqual(expect.arrayContaining(['Saint Petersburg, Russia', 'St. Petersburg, United States']));
});

test('a place the tz database moved to a zone of its own is found on that zone and reads its clock', async ({ page }) => {
  const JULY = Date.parse('2026-07-15T12:00:00Z');
  await openWithPlaces(page, { at: JULY });
  // [query, the zone the tz database has for the place today, the zone the city list gives]
  const cases = [
    ['coyhaique', 'America/Coyhaique', 'America/Santiago'],
    ['puerto aysen', 'America/Coyhaique', 'America/Santiago'],
    ['ciudad juarez', 'America/Ciudad_Juarez', 'America/Ciudad_Juarez'],
  ];
  for (const [query, zone, listed] of cases) {
    expect((await search(page, query)).map((row) => row.tz), query).toEqual([zone]);
    const { time } = await showRow(page, zone);
    expect(time, `${query} at ${new Date(JULY).toISOString()}`).toBe(tzDate(zone, JULY, '%H:%M'));
    if (listed !== zone) expect(time, 'an hour off the zone the city list gave').not.toBe(tzDate(listed, JULY, '%H:%M'));
  }
});

test('of places that share a name, the one of more people comes first, in the list and in the launcher\'s order', async ({ page }) => {
  await openWithPlaces(page, { at: AT });
  // [query, the zone of the best-known place, a zone of a smaller one that must come after it]
  const cases = [
    ['san francisco', 'America/Los_Angeles', ['America/Argentina/Cordoba', 'America/Cordoba']],
    ['geneva', 'Europe/Zurich', 'America/Chicago'],
    ['birmingham', 'Europe/London', 'America/Chicago'],
    ['holland', 'Europe/Amsterdam', 'America/Detroit'],
    ['birming', 'Europe/London', 'America/Chicago'],
  ];
  for (const [query, best, spellings] of cases) {
    const smaller = await listedZone(page, ...[spellings].flat());
    const rows = (await search(page, query)).map((row) => row.tz);
    expect(rows[0], `${query}: the first row`).toBe(best);
    expect(rows.indexOf(smaller), `${query}: ${smaller} is listed after it`).toBeGreaterThan(0);
  }
  const ranked = await page.evaluate(async (queries) => {
    const { makeFinder, rankedPlaces } = await import('/core/place_finder.js');
    const { setUp } = await import('/core/zone_names.js');
    const { cityOf } = await import('/core/zone_time.js');
    const index = (await import('/core/place_index.js')).default;
    const zones = Intl.supportedValuesOf('timeZone');
    const naming = setUp({ zones: () => zones });
    const finder = makeFinder(index, naming, zones);
    const city = (tz) => cityOf(naming.current.get(tz) ?? tz);
    return queries.map((q) => rankedPlaces(finder(q, new Date()), q, city).slice(0, 2));
  }, cases.map((c) => c[0]));
  cases.forEach(([query, best], n) => expect(ranked[n][0].tz, `${query}: the launcher's first answer`).toBe(best));
  expect(ranked[0][0].label).toBe('San Francisco, United States (Los Angeles)');
});

test('a fixed Etc/GMT zone says which way its name reads: Etc/GMT+8 is UTC-8', async ({ page }) => {
  await openBoard(page, { at: AT });
  // Chromium lists no Etc zones; the native engine and the launcher's do, so they are added here.
  const found = await page.evaluate(async () => {
    const { makeFinder, rankedPlaces } = await import('/core/place_finder.js');
    const { setUp } = await import('/core/zone_names.js');
    const { cityOf } = await import('/core/zone_time.js');
    const index = (await import('/core/place_index.js')).default;
    const zones = [...Intl.supportedValuesOf('timeZone'), 'Etc/GMT+8', 'Etc/GMT-14', 'Etc/GMT'];
    const naming = setUp({ zones: () => zones });
    const finder = makeFinder(index, naming, zones);
    const city = (tz) => cityOf(naming.current.get(tz) ?? tz);
    const via = (query, tz) => finder(query, new Date()).get(tz)?.via ?? null;
    const label = (query, tz) => rankedPlaces(finder(query, new Date()), query, city).find((p) => p.tz === tz)?.label ?? null;
    return {
      plus: via('gmt+8', 'Etc/GMT+8'), minus: via('etc/gmt-14', 'Etc/GMT-14'), utc: via('etc/gmt', 'Etc/GMT'),
      shanghai: via('gmt+8', 'Asia/Shanghai'), label: label('gmt+8', 'Etc/GMT+8'),
    };
  });
  const offset = (tz) => {
    const minutes = tzOffsetMinutes(tz, AT);
    return 'UTC' + (minutes < 0 ? '-' : '+') + Math.abs(minutes / 60);
  };
  expect(found.plus, 'the tz database agrees').toBe(offset('Etc/GMT+8'));
  expect(found.plus).toBe('UTC-8');
  expect(found.minus).toBe(offset('Etc/GMT-14'));
  expect(found.utc, 'UTC itself needs no word').toBe('');
  expect(found.label, 'the launcher says it too').toBe('UTC-8 (GMT+8)');
  // The zones that are UTC+8 are found by the offset as before.
  expect(found.shanghai).toBe('UTC+8');
});
