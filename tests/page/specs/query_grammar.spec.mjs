import { test, expect } from '@playwright/test';
import { openBoard } from './helpers.mjs';

// How the board's field and the launchers read a query's terms (query_grammar.js), before the place
// finder and the time reader see any part of it. The module runs in the page as the board loads it.

const AT = Date.parse('2027-01-03T20:00:00Z');

async function grammar(page, fn, ...args) {
  return page.evaluate(async ({ body, values }) => {
    const module = await import('/core/query_grammar.js');
    const limits = await import('/core/input_limits.js');
    return new Function('g', 'limits', 'values', body)(module, limits, values);
  }, { body: fn, values: args });
}

const reading = (time, place, target = '') => ({ time, place, target });

test('a whole query is a place before it is split into a time and a place', async ({ page }) => {
  await openBoard(page, { at: AT });
  const read = await grammar(page, `return values[0].map((q) => g.readingsOf(g.splitTerms(q)));`,
    ['new york', 'tomorrow 9am tokyo', 'tokyo 9:00', 'los angeles 9 pm']);
  const [newYork, tomorrow, tokyoAfter, losAngeles] = read;
  expect(newYork[0]).toEqual(reading('', 'new york'));
  expect(tomorrow[0]).toEqual(reading('', 'tomorrow 9am tokyo'));
  expect(tomorrow).toContainEqual(reading('tomorrow 9am', 'tokyo'));
  expect(tomorrow, 'a time takes its words together').not.toContainEqual(reading('9am', 'tokyo'));
  expect(tokyoAfter).toContainEqual(reading('9:00', 'tokyo'));
  expect(losAngeles).toContainEqual(reading('9 pm', 'los angeles'));
});

test('"in" or "to" between two parts reads before anything else, and first or last it is part of a name', async ({ page }) => {
  await openBoard(page, { at: AT });
  // [name, query, first reading, a later one, a reading there must never be]
  const cases = [
    ['a time in a place', '9am in tokyo', reading('9am', 'tokyo'), reading('9am', 'tokyo'), null],
    ['a conversion', '15:30 london in kolkata', reading('15:30 london', 'kolkata'), reading('15:30', 'london', 'kolkata'), null],
    ['a conversion with to', '3pm PST to Berlin', reading('3pm PST', 'Berlin'), reading('3pm', 'PST', 'Berlin'), null],
    ['a place before its time', 'london 15:30 in kolkata', reading('london 15:30', 'kolkata'), reading('15:30', 'london', 'kolkata'), null],
    ['a word in capitals', '9AM IN TOKYO', reading('9AM', 'TOKYO'), reading('9AM', 'TOKYO'), null],
    // A leading "in" or "to" joins nothing: the place is "in tokyo", and no reading drops the word.
    ['"in" first', 'in tokyo', reading('', 'in tokyo'), reading('in', 'tokyo'), reading('', 'tokyo')],
    ['"to" first', 'to berlin', reading('', 'to berlin'), reading('to', 'berlin'), reading('', 'berlin')],
    ['"in" last', 'tokyo in', reading('', 'tokyo in'), reading('in', 'tokyo'), reading('tokyo', '')],
  ];
  const read = await grammar(page, `return values[0].map((q) => g.readingsOf(g.splitTerms(q)));`, cases.map((c) => c[1]));
  cases.forEach(([name, , first, also, never], n) => {
    expect(read[n][0], name).toEqual(first);
    expect(read[n], name).toContainEqual(also);
    if (never) expect(read[n], name).not.toContainEqual(never);
    if (name.endsWith('part of a name') || name.startsWith('"')) {
      for (const r of read[n]) expect(`${r.time} ${r.place} ${r.target}`, `${name}: every reading keeps every word`).toMatch(/\b(in|to)\b/i);
    }
  });
});

test('a leading "time" or "time in" is dropped; a time takes at most three terms', async ({ page }) => {
  await openBoard(page, { at: AT });
  const read = await grammar(page, `return values[0].map((q) => g.readingsOf(g.splitTerms(q)));`,
    ['time in tokyo', 'Time tokyo', 'time in', 'time', '17 dec 2026 9:30 am tokyo']);
  expect(read[0][0]).toEqual(reading('', 'tokyo'));
  expect(read[1][0]).toEqual(reading('', 'tokyo'));
  expect(read[2][0], 'alone, the word is the place asked for').toEqual(reading('', 'in'));
  expect(read[3]).toEqual([]);
  for (const r of read[4]) expect(r.time.split(' ').filter(Boolean).length, r.time).toBeLessThanOrEqual(3);
});

test('queries no launcher sends as a time or place give no reading, at the limits of the build\'s table', async ({ page }) => {
  await openBoard(page, { at: AT });
  const { terms, bytes } = await grammar(page, 'return { terms: limits.QUERY_MAX_TERMS, bytes: limits.QUERY_MAX_BYTES };');
  expect([terms, bytes], 'the numbers C++ reads too').toEqual([12, 160]);
  const cases = [
    ['no terms', [], false],
    ['empty terms', ['', ''], false],
    ['the most terms', Array(terms).fill('a'), true],
    ['one term too many', Array(terms + 1).fill('a'), false],
    ['hundreds of terms', Array(400).fill('tokyo'), false],
    ['a term of thousands of bytes', ['x'.repeat(5000)], false],
    ['just within the bytes', ['x'.repeat(bytes - 1)], true],
    ['just beyond the bytes', ['x'.repeat(bytes)], false],
    // Bytes as the launchers send them, in UTF-8: "ö" is two.
    ['within the bytes in characters, beyond them in UTF-8', ['ö'.repeat(bytes - 1)], false],
    ['not text', [5, 'tokyo'], false],
  ];
  const read = await grammar(page, 'return values[0].map((t) => g.readingsOf(t).length > 0);', cases.map((c) => c[1]));
  cases.forEach(([name, , expected], n) => expect(read[n], name).toBe(expected));
});

test('a query is understood by its first reading whose every part is understood', async ({ page }) => {
  await openBoard(page, { at: AT });
  // A finder and a time reader that know a few words, to show which reading wins.
  const read = await grammar(page, `
    const places = { tokyo: 'Asia/Tokyo', london: 'Europe/London', kolkata: 'Asia/Kolkata', 'in tokyo': 'Asia/Tokyo' };
    const times = { '9am': 1, '15:30': 2 };
    const know = {
      places: (text) => (places[text] ? [{ tz: places[text], label: text }] : []),
      instantOf: (time) => times[time] ?? NaN,
    };
    return values[0].map((q) => g.understand(g.splitTerms(q), know));
  `, ['9am tokyo', 'tokyo', '15:30 london in kolkata', '25:99 tokyo', 'in tokyo', '9am atlantis', '9am']);
  expect(read[0]).toMatchObject({ time: '9am', place: 'tokyo', target: '', instants: [1], to: null });
  expect(read[1]).toMatchObject({ time: '', place: 'tokyo', instants: null });
  expect(read[2]).toMatchObject({ time: '15:30', place: 'london', target: 'kolkata', instants: [2] });
  expect(read[2].to[0].tz).toBe('Asia/Kolkata');
  expect(read[3], 'a time that is no time is no reading').toBeNull();
  expect(read[4], 'a place named with "in" is that place').toMatchObject({ place: 'in tokyo', instants: null });
  expect(read[5]).toBeNull();
  expect(read[6]).toBeNull();
});

test('zone names have one shape in the page and in C++ (the build\'s table)', async ({ page }) => {
  await openBoard(page, { at: AT });
  // The cases of the C++ rule's own test.
  const cases = [
    ['Europe/London', true], ['America/Argentina/Buenos_Aires', true], ['America/Port-au-Prince', true],
    ['Etc/GMT+5', true], ['Etc/GMT-14', true], ['UTC', true], ['', false], ['/Europe/London', false],
    ['Europe/London/', false], ['Europe//London', false], ['../../etc/passwd', false], ['Europe/./London', false],
    ['Europe/London"', false], ['Asia/Tokyo</script>', false], ['Asia/Tokyo\n', false], ['Asia/Tokyo x', false],
    ['Europe/Londön', false], ['5Zone/Name', false], ['A/B/C/D', true], ['A/B/C/D/E', false],
    ['A'.repeat(64), true], ['A'.repeat(65), false], ['Europe/' + 'x'.repeat(100000), false], [null, false],
  ];
  const read = await page.evaluate(async (names) => {
    const { isZoneName } = await import('/core/input_limits.js');
    return names.map(isZoneName);
  }, cases.map((c) => c[0]));
  cases.forEach(([name, valid], n) => expect(read[n], String(name).slice(0, 80)).toBe(valid));
});
