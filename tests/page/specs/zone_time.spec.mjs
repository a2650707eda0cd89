import { test, expect } from '@playwright/test';
import { openBoard, tzOffsetMinutes, tzDate } from './helpers.mjs';

// zone_time.js is the one place the page reads zones' clocks; the system tz database is the oracle.

const AT = Date.parse('2024-01-15T12:00:00Z');

// Zones with :30 and :45 offsets, a half-hour change (Lord Howe), a zone without changes, and one
// south of the equator, each on both sides of a change of 2024.
const OFFSET_CASES = [
  ['Asia/Kolkata', '2024-06-01T00:00:00Z'],
  ['Asia/Kathmandu', '2024-06-01T00:00:00Z'],
  ['Australia/Eucla', '2024-06-01T00:00:00Z'],
  ['Pacific/Chatham', '2024-04-06T13:59:59Z'],
  ['Pacific/Chatham', '2024-04-06T14:00:00Z'],
  ['Australia/Lord_Howe', '2024-04-06T14:59:59Z'],
  ['Australia/Lord_Howe', '2024-04-06T15:00:00Z'],
  ['America/St_Johns', '2024-03-10T05:29:59Z'],
  ['America/St_Johns', '2024-03-10T05:30:00Z'],
  ['Australia/Adelaide', '2024-10-05T16:29:59Z'],
  ['Australia/Adelaide', '2024-10-05T16:30:00Z'],
  ['Europe/London', '2024-03-31T00:59:59Z'],
  ['Europe/London', '2024-03-31T01:00:00Z'],
  ['America/Santiago', '2024-04-07T02:59:59Z'],
  ['America/Santiago', '2024-04-07T03:00:00Z'],
];

test('offsets and wall clocks of every kind of zone agree with the tz database on both sides of a change', async ({ page }) => {
  await openBoard(page, { at: AT });
  const read = await page.evaluate(async (cases) => {
    const zoneTime = await import('/core/zone_time.js');
    return cases.map(([tz, iso]) => {
      const at = Date.parse(iso);
      const wall = zoneTime.wallOf(tz, at);
      const minutes = zoneTime.offsetMinutesAt(tz, at);
      return {
        minutes,
        text: zoneTime.offsetText(minutes),
        utc: zoneTime.utcOffsetText(minutes),
        wall: [wall.year, wall.month, wall.day, wall.hour, wall.minute, wall.second].map((n) => String(n).padStart(2, '0')).join(' '),
        weekday: zoneTime.WEEKDAY_NAMES[zoneTime.weekdayOf(wall)],
      };
    });
  }, OFFSET_CASES);
  OFFSET_CASES.forEach(([tz, iso], i) => {
    const at = Date.parse(iso);
    const minutes = tzOffsetMinutes(tz, at);
    const size = Math.abs(minutes);
    const text = (minutes < 0 ? '-' : '+') + Math.floor(size / 60) + (size % 60 ? ':' + String(size % 60).padStart(2, '0') : '');
    expect(read[i], `${tz} at ${iso}`).toEqual({
      minutes, text, utc: 'UTC' + text, wall: tzDate(tz, at, '%Y %m %d %H %M %S'), weekday: tzDate(tz, at, '%A'),
    });
  });
});

test('every zone\'s times and dates read from its wall clock are the ones its own formatter writes, in any year', async ({ page }) => {
  await openBoard(page, { at: AT });
  const mismatches = await page.evaluate(async () => {
    const zoneTime = await import('/core/zone_time.js');
    const forms = [{ weekday: 'long', month: 'short', day: 'numeric' }, { hour: '2-digit', minute: '2-digit', hour12: false },
      { hour: 'numeric', minute: '2-digit', hour12: true }];
    // A year before 1, either side of the Gregorian reform and of a change of the clocks, a leap day,
    // the far future.
    const instants = ['-000050-06-15T12:00:00Z', '1582-10-14T12:00:00Z', '1582-10-16T00:00:00Z', '1900-02-28T23:30:00Z', '2024-02-29T22:45:00Z',
      '2024-03-31T00:59:59Z', '2024-03-31T01:00:00Z', '9999-12-31T23:59:00Z'].map(Date.parse);
    const found = [];
    for (const tz of Intl.supportedValuesOf('timeZone')) {
      for (const at of instants) {
        for (const form of forms) {
          const own = new Intl.DateTimeFormat('en-GB', { ...form, timeZone: tz }).format(at);
          const read = zoneTime.zoneText(tz, at, form);
          if (read !== own) found.push(`${tz} ${new Date(at).toISOString()} ${own} | ${read}`);
        }
      }
    }
    return found;
  });
  expect(mismatches.slice(0, 5)).toEqual([]);
});

test('a wall clock becomes the instant calendars give it: skipped times move forward, repeated ones are taken first', async ({ page }) => {
  await openBoard(page, { at: AT });
  // [zone, wall clock, instant, skipped span in minutes]
  const cases = [
    ['America/New_York', [2024, 3, 10, 2, 30], '2024-03-10T07:30:00Z', 60],
    ['America/New_York', [2024, 11, 3, 1, 30], '2024-11-03T05:30:00Z', 0],
    ['Australia/Lord_Howe', [2024, 10, 6, 2, 15], '2024-10-05T15:45:00Z', 30],
    ['Australia/Lord_Howe', [2024, 4, 7, 1, 45], '2024-04-06T14:45:00Z', 0],
    ['Asia/Kolkata', [2024, 1, 15, 9, 0], '2024-01-15T03:30:00Z', 0],
    ['Pacific/Apia', [2011, 12, 30, 12, 0], '2011-12-30T22:00:00Z', 1440],
  ];
  const read = await page.evaluate(async (list) => {
    const zoneTime = await import('/core/zone_time.js');
    return list.map(([tz, [year, month, day, hour, minute]]) => {
      const result = zoneTime.instantOfWall(tz, { year, month, day, hour, minute, second: 0, ms: 0 });
      return [new Date(result.instant).toISOString(), result.gapMs / 60000];
    });
  }, cases);
  cases.forEach(([tz, wall, instant, gap], i) => {
    expect(read[i], `${tz} ${wall.join('-')}`).toEqual([new Date(instant).toISOString(), gap]);
  });
});

test('names come from identifiers: the city is the last segment, the region the first', async ({ page }) => {
  await openBoard(page, { at: AT });
  const cases = [
    ['America/Argentina/Buenos_Aires', 'Buenos Aires', 'America'],
    ['America/Port_of_Spain', 'Port of Spain', 'America'],
    ['UTC', 'UTC', ''],
    ['Etc/GMT+5', 'GMT+5', 'Etc'],
  ];
  const read = await page.evaluate(async (list) => {
    const zoneTime = await import('/core/zone_time.js');
    return list.map(([tz]) => [zoneTime.cityOf(tz), zoneTime.regionOf(tz)]);
  }, cases);
  cases.forEach(([tz, city, region], i) => expect(read[i], tz).toEqual([city, region]));
});

test('city names compare as the engine\'s collation orders them, printable ASCII without asking it', async ({ page }) => {
  await openBoard(page, { at: AT });
  const disagreements = await page.evaluate(async () => {
    const { compareCityNames } = await import('/core/zone_time.js');
    const printable = Array.from({ length: 95 }, (_, i) => String.fromCharCode(32 + i));
    const texts = [
      ...printable,
      'a', 'A', 'ab', 'aB', 'Ab', 'AB', 'abc', 'a b', 'a-b', 'a_b', "a'b", 'a1', 'a10', 'a9', 'Port of Spain', 'Port-au-Prince',
      // Outside printable ASCII the collator decides.
      'Zürich', 'Zurich', 'Zulu', 'Ålesund', 'Aalborg', 'ab\u0301', 'ab\u200b', 'a\u00e9', 'tab\there',
    ];
    const collator = new Intl.Collator();
    const found = [];
    for (const a of texts) {
      for (const b of texts) {
        if (Math.sign(compareCityNames(a, b)) !== Math.sign(collator.compare(a, b))) found.push([a, b]);
      }
    }
    return found;
  });
  expect(disagreements).toEqual([]);
});
