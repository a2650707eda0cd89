import { test, expect } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { openBoard, baseTime, shownRows, collectPageErrors, nextFrames, listedZone } from './helpers.mjs';

// Sun 3 Jan 2027, 20:00 in London: already Monday morning in Tokyo.
const AT = Date.parse('2027-01-03T20:00:00Z');
const HERE = 'Europe/London';

// The tz database, through date(1), is the oracle.
function date(tz, args) {
  return execFileSync('date', args, { env: { TZ: tz, LC_ALL: 'C', PATH: process.env.PATH }, encoding: 'utf8' }).trim();
}
const at = (tz, ms, format) => date(tz, ['-d', `@${Math.floor(ms / 1000)}`, `+${format}`]);
const clock = (tz, ms, h12) => at(tz, ms, h12 ? '%-I:%M %P' : '%H:%M');
const dayOf = (tz, ms) => at(tz, ms, '%F');
const dayText = (tz, ms) => at(tz, ms, '%a %-d %b');

// "09:00 in Tokyo is 00:00 here, Mon 4 Jan": `wall` on the place's date at `now`, or `days` after.
// A place named by an abbreviation (`fixed`, on a date the abbreviation is its zone's) is said by it:
// "15:00 PST is 00:00 in Berlin".
function expectedLine({ label, tz, wall, days = 0, fixed }, target, now, h12 = false) {
  const today = dayOf(tz, now);
  const day = days ? date(tz, ['-d', `${today} 12:00 ${days} day`, '+%F']) : today;
  const instant = Number(date(tz, ['-d', `${day} ${wall}`, '+%s'])) * 1000;
  const source = clock(tz, instant, h12) + (fixed ? ' ' + fixed : '') + (days ? ', ' + dayText(tz, instant) : '');
  const to = target ? target.tz : HERE;
  const otherDay = dayOf(to, instant) !== dayOf(tz, instant) || dayOf(to, instant) !== dayOf(HERE, now);
  const text = `${source}${fixed ? '' : ' in ' + label} is ${clock(to, instant, h12)} ${target ? 'in ' + target.label : 'here'}` +
    (otherDay ? ', ' + dayText(to, instant) : '');
  return { text, instant };
}

const line = (page) => page.locator('#search-answer');

// The place index loads on the first use of the search.
async function openWithPlaces(page, options = {}) {
  await openBoard(page, { at: AT, ...options });
  await page.locator('#search-input').focus();
  await expect.poll(() => page.evaluate(() => boardForTests.loaded().places), 'the place index loads').toBe(true);
}

const TOKYO = { label: 'Tokyo', tz: 'Asia/Tokyo' };
const LONDON = { label: 'London', tz: 'Europe/London' };
const KOLKATA = { label: 'Kolkata', tz: 'Asia/Kolkata' };
const PST = { label: 'PST (Los Angeles)', tz: 'America/Los_Angeles', fixed: 'PST' };
const BERLIN = { label: 'Berlin', tz: 'Europe/Berlin' };

// [name, query, what the line says (null: no line), zones the list must show]
const CASES = [
  ['a time before a place', '9am tokyo', (now) => expectedLine({ ...TOKYO, wall: '09:00' }, null, now), ['Asia/Tokyo']],
  ['a time after a place', 'tokyo 9am', (now) => expectedLine({ ...TOKYO, wall: '09:00' }, null, now), ['Asia/Tokyo']],
  ['a day word', 'tomorrow 9am in tokyo', (now) => expectedLine({ ...TOKYO, wall: '09:00', days: 1 }, null, now), ['Asia/Tokyo']],
  ['an abbreviation', '9:00 pst', (now) => expectedLine({ ...PST, wall: '09:00' }, null, now), ['America/Los_Angeles']],
  ['a conversion', '15:30 london in kolkata', (now) => expectedLine({ ...LONDON, wall: '15:30' }, KOLKATA, now), ['Europe/London', 'KOLKATA']],
  ['a conversion with to', '3pm pst to berlin', (now) => expectedLine({ ...PST, wall: '15:00' }, BERLIN, now), ['America/Los_Angeles', 'Europe/Berlin']],
  // PDT is UTC-7 whatever Los Angeles' clock shows that day (PST in January).
  ['an abbreviation out of season', '9am pdt in tokyo', (now) => expectedLine({ label: 'PDT', tz: 'Etc/GMT+7', wall: '09:00', fixed: 'PDT' }, TOKYO, now), ['America/Los_Angeles', 'Asia/Tokyo']],
  ['a half-hour zone', '9am kolkata', (now) => expectedLine({ ...KOLKATA, wall: '09:00' }, null, now), ['KOLKATA']],
  ['a place whose date is not here', '9am auckland', (now) => expectedLine({ label: 'Auckland', tz: 'Pacific/Auckland', wall: '09:00' }, null, now), ['Pacific/Auckland']],
  ['24 hours typed', '21:45 tokyo', (now) => expectedLine({ ...TOKYO, wall: '21:45' }, null, now), ['Asia/Tokyo']],
  ['an unknown place', '9am qzxville', null, []],
  ['a time alone', '9am', null, []],
  ['a place alone', 'tokyo', null, ['Asia/Tokyo']],
  ['"time in" a place', 'time in tokyo', null, ['Asia/Tokyo']],
];

test('a time and a place typed into the search answer on a line above the places found', async ({ page }) => {
  await openWithPlaces(page);
  const kolkata = await listedZone(page, 'Asia/Kolkata', 'Asia/Calcutta');
  for (const [name, query, expected, zones] of CASES) {
    await page.locator('#search-input').fill(query);
    const shown = await shownRows(page);
    for (const zone of zones) expect(shown, `${name}: "${query}" lists ${zone}`).toContain(zone === 'KOLKATA' ? kolkata : zone);
    if (expected === null) {
      await expect(line(page), `${name}: no line`).toBeHidden();
      if (zones.length === 0) await expect(page.locator('#no-results-state'), name).toBeVisible();
    } else {
      await expect(line(page), name).toBeVisible();
      await expect(line(page), `${name}: "${query}"`).toHaveText(expected(AT).text);
    }
  }
  // The example of the release notes, word for word.
  await page.locator('#search-input').fill('9am tokyo');
  await expect(line(page)).toHaveText('09:00 in Tokyo is 00:00 here, Mon 4 Jan');
  // Clearing the field takes the line away.
  await page.locator('#clear-search').click();
  await expect(line(page)).toBeHidden();
  expect(await baseTime(page), 'typing and clearing keep the base time').toBe(AT);
});

test.describe('on a day the clocks change', () => {
  // New York goes forward on 8 Mar 2026; London keeps GMT until 29 Mar.
  const CHANGE = Date.parse('2026-03-08T15:00:00Z');
  test('the line reads the place\'s clock of that day', async ({ page }) => {
    await openBoard(page, { at: CHANGE });
    await page.locator('#search-input').focus();
    await expect.poll(() => page.evaluate(() => boardForTests.loaded().places)).toBe(true);
    for (const query of ['9am new york', '1am new york']) {
      await page.locator('#search-input').fill(query);
      const wall = query.startsWith('9') ? '09:00' : '01:00';
      await expect(line(page), query).toHaveText(expectedLine({ label: 'New York', tz: 'America/New_York', wall }, null, CHANGE).text);
    }
  });
});

test('Enter or the line sets the base time to the answer; Escape and clearing leave it', async ({ page }) => {
  await openWithPlaces(page);
  const search = page.locator('#search-input');
  await search.fill('15:30 london in kolkata');
  await search.press('Escape');
  expect(await baseTime(page), 'Escape').toBe(AT);
  const { instant } = expectedLine({ ...LONDON, wall: '15:30' }, KOLKATA, AT);
  await search.press('Enter');
  expect(await baseTime(page), 'Enter').toBe(instant);
  await nextFrames(page);
  await expect(page.locator('#main-time')).toHaveText(clock(HERE, instant));
  await expect(line(page), 'the line still reads the same after the board moved').toHaveText(expectedLine({ ...LONDON, wall: '15:30' }, KOLKATA, AT).text);

  await page.locator('#reset-now').click();
  // From the keyboard: the line is the next Tab stop after the clear control, and Enter on it applies it.
  await search.fill('9am tokyo');
  await search.focus();
  await page.keyboard.press('Tab');
  await expect(page.locator('#clear-search')).toBeFocused();
  await page.keyboard.press('Tab');
  await expect(line(page)).toBeFocused();
  await expect(line(page)).toHaveAttribute('role', 'button');
  await page.keyboard.press('Enter');
  expect(await baseTime(page)).toBe(expectedLine({ ...TOKYO, wall: '09:00' }, null, AT).instant);

  await page.locator('#reset-now').click();
  await search.fill('tomorrow 9am in tokyo');
  await line(page).click();
  expect(await baseTime(page), 'a click on the line').toBe(expectedLine({ ...TOKYO, wall: '09:00', days: 1 }, null, AT).instant);
  await page.locator('#reset-now').click();
  const reset = await baseTime(page);
  await search.fill('9am tokyo');
  await page.locator('#clear-search').click();
  await search.press('Enter');
  expect(await baseTime(page), 'Enter in an emptied field').toBe(reset);
});

test('the line reads right in 12 hours, and is read out once when the typing rests', async ({ page }) => {
  await page.addInitScript(() => { window.desktopClock = '12h'; });
  await openWithPlaces(page, { desktop: true });
  await nextFrames(page);
  const status = page.locator('#search-answer + * , [role="status"]').filter({ hasText: /in Tokyo/ });
  await page.locator('#search-input').pressSequentially('9am tokyo');
  const expected = expectedLine({ ...TOKYO, wall: '09:00' }, null, AT, true).text;
  await expect(line(page)).toHaveText(expected);
  expect(expected).toBe('9:00 am in Tokyo is 12:00 am here, Mon 4 Jan');
  const spoken = await page.evaluate(() => [...document.querySelectorAll('[role="status"]')].map((el) => el.textContent));
  expect(spoken.filter((text) => text.includes('in Tokyo')), 'nothing is read out while typing').toEqual([]);
  await page.clock.runFor(600);
  await expect(status).toHaveText(expected);
  // The same answer again is not read out again; a new one is.
  await page.evaluate(() => {
    window.spoken = [];
    const region = [...document.querySelectorAll('[role="status"]')].find((el) => el.textContent.includes('in Tokyo'));
    new MutationObserver(() => window.spoken.push(region.textContent)).observe(region, { childList: true, characterData: true, subtree: true });
  });
  await page.locator('#search-input').press('End');
  await page.locator('#search-input').press('Space');
  await page.clock.runFor(600);
  await page.locator('#search-input').press('Backspace');
  await page.locator('#search-input').press('Backspace');
  await page.locator('#search-input').press('o');
  await page.clock.runFor(600);
  expect(await page.evaluate(() => window.spoken)).toEqual([]);
  await page.locator('#search-input').fill('9pm tokyo');
  await page.clock.runFor(600);
  expect(await page.evaluate(() => window.spoken)).toEqual([expectedLine({ ...TOKYO, wall: '21:00' }, null, AT, true).text]);
});

test('bad input in the field gives no line or a plain one, no error, and the places a place alone finds', async ({ page }) => {
  const errors = collectPageErrors(page);
  await openWithPlaces(page);
  const search = page.locator('#search-input');
  const cases = [
    ['ten thousand characters', 'tokyo '.repeat(1667)],
    ['two hundred terms', Array(200).fill('9am').join(' ')],
    ['a time that is none', '25:99 tokyo'],
    ['two times', '9am 9am'],
    ['only joining words', 'in in in'],
    ['a place and a time that is none', 'tokyo in 25:99'],
  ];
  for (const [name, query] of cases) {
    await search.fill(query);
    await expect(line(page), name).toBeHidden();
  }
  // A place alone still finds its rows however the words around it read.
  for (const query of ['in', 'to', 'Neumarkt in der Oberpfalz']) {
    await search.fill(query);
    expect((await shownRows(page)).length, query).toBeGreaterThan(0);
    await expect(line(page), query).toBeHidden();
  }
  // Every shortcut key pressed in the field leaves the board whole, and the base time where it was.
  await search.fill('9am tokyo');
  for (const key of ['f', 'r', 'Control+r', 'Control+f', 'F10', 'Escape', 'Shift+F10', 'ArrowDown', 'PageDown', 'Home', 'End', 'Control+m', 'Escape']) {
    await search.focus();
    await page.keyboard.press(key);
    await nextFrames(page);
  }
  expect(await baseTime(page)).toBe(AT);
  expect(errors).toEqual([]);
});
