// The launcher search as GNOME Shell and KRunner use it: the provider starts by D-Bus activation on
// a private session bus, answers places, times and conversions as the tz database reads them, and
// keeps answering whatever it is sent.
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const { startSearchBus } = require('./support/search_bus');

const HERE = 'Europe/London';

// The tz database, through date(1), is the oracle.
function date(tz, args) {
  return execFileSync('date', args, { env: { TZ: tz }, encoding: 'utf8' }).trim();
}
const at = (tz, seconds, format) => date(tz, ['-d', `@${seconds}`, `+${format}`]);
const clock = (tz, seconds, h12) => at(tz, seconds, h12 ? '%-I:%M %P' : '%H:%M');
const dayOf = (tz, seconds) => at(tz, seconds, '%F');
const dayText = (tz, seconds) => at(tz, seconds, '%a %-d %b');
function offsetMinutes(tz, seconds) {
  const z = at(tz, seconds, '%z');
  return (z[0] === '-' ? -1 : 1) * (Number(z.slice(1, 3)) * 60 + Number(z.slice(3, 5)));
}
function difference(tz, seconds) {
  const minutes = offsetMinutes(tz, seconds) - offsetMinutes(HERE, seconds);
  if (minutes === 0) return '';
  const size = Math.abs(minutes);
  return ` · ${minutes < 0 ? '-' : '+'}${Math.floor(size / 60)}${size % 60 ? ':' + String(size % 60).padStart(2, '0') : ''}h`;
}

// "Tokyo · 23:05, Wed 17 Dec · +14h" at the instant `now`.
function placeAnswer(label, tz, now, h12) {
  const day = dayOf(tz, now) === dayOf(HERE, now) ? '' : ', ' + dayText(tz, now);
  return `${label} · ${clock(tz, now, h12)}${day}${difference(tz, now)}`;
}

// "09:00 in Tokyo is 19:00 here, Tue 16 Dec": `wall` on the place's today, or `days` after it.
function timeAnswer({ label, tz, wall, days = 0 }, target, now, h12) {
  const today = dayOf(tz, now);
  const day = days ? date(tz, ['-d', `${today} 12:00 ${days} day`, '+%F']) : today;
  const instant = Number(date(tz, ['-d', `${day} ${wall}`, '+%s']));
  const source = clock(tz, instant, h12) + (days ? ', ' + dayText(tz, instant) : '');
  const to = target ? target.tz : HERE;
  const otherDay = dayOf(to, instant) !== dayOf(tz, instant) || dayOf(to, instant) !== dayOf(HERE, now);
  return `${source} in ${label} is ${clock(to, instant, h12)} ${target ? 'in ' + target.label : 'here'}` +
    (otherDay ? ', ' + dayText(to, instant) : '');
}

// "09:00 PDT is 01:00 in Tokyo, Tue 5 Jan": an abbreviation names an offset (date's "-0700"), and
// the time is read on that offset's today, whatever the clocks of the zones that use it show.
function fixedTimeAnswer({ abbreviation, offset, wall }, target, now, h12) {
  const atOffset = (seconds, format) => date('UTC', ['-d', `@${seconds + offsetSeconds(offset)}`, `+${format}`]);
  const instant = Number(date('UTC', ['-d', `${atOffset(now, '%F')} ${wall} ${offset}`, '+%s']));
  const to = target ? target.tz : HERE;
  const shown = h12 ? '%-I:%M %P' : '%H:%M';
  const otherDay = dayOf(to, instant) !== atOffset(instant, '%F') || dayOf(to, instant) !== dayOf(HERE, now);
  return `${atOffset(instant, shown)} ${abbreviation} is ${clock(to, instant, h12)} ${target ? 'in ' + target.label : 'here'}` +
    (otherDay ? ', ' + dayText(to, instant) : '');
}
function offsetSeconds(offset) {
  return (offset[0] === '-' ? -1 : 1) * (Number(offset.slice(1, 3)) * 3600 + Number(offset.slice(3, 5)) * 60);
}

const TOKYO = { label: 'Tokyo', tz: 'Asia/Tokyo' };
const CASES = [
  { name: 'a city', query: 'tokyo', expect: (now, h12) => placeAnswer('Tokyo', 'Asia/Tokyo', now, h12) },
  { name: 'a city with an accent', query: 'Zürich', expect: (now, h12) => placeAnswer('Zurich', 'Europe/Zurich', now, h12) },
  { name: 'a city found through its country', query: 'mumbai', expect: (now, h12) => placeAnswer('Mumbai, India (Kolkata)', 'Asia/Kolkata', now, h12) },
  { name: 'a country', query: 'india', expect: (now, h12) => placeAnswer('India (Kolkata)', 'Asia/Kolkata', now, h12) },
  { name: 'an abbreviation', query: 'PST', expect: (now, h12) => placeAnswer('PST (Los Angeles)', 'America/Los_Angeles', now, h12) },
  { name: 'an offset', query: 'utc+5:30', expect: (now, h12) => placeAnswer('UTC+5:30 (Colombo)', 'Asia/Colombo', now, h12) },
  { name: '"time in" before a place', query: 'time in tokyo', expect: (now, h12) => placeAnswer('Tokyo', 'Asia/Tokyo', now, h12) },
  // Ten hours behind and fourteen ahead: one of them is always on another day than London.
  { name: 'a place behind', query: 'honolulu', expect: (now, h12) => placeAnswer('Honolulu', 'Pacific/Honolulu', now, h12) },
  { name: 'a place ahead', query: 'kiritimati', expect: (now, h12) => placeAnswer('Kiritimati', 'Pacific/Kiritimati', now, h12) },
  { name: 'a time before a place', query: '9am tokyo', expect: (now, h12) => timeAnswer({ ...TOKYO, wall: '09:00' }, null, now, h12) },
  { name: 'a time after a place', query: 'tokyo 9:00', expect: (now, h12) => timeAnswer({ ...TOKYO, wall: '09:00' }, null, now, h12) },
  { name: 'a time "in" a place', query: '9am in tokyo', expect: (now, h12) => timeAnswer({ ...TOKYO, wall: '09:00' }, null, now, h12) },
  { name: 'a day and a time', query: 'tomorrow 9am tokyo', expect: (now, h12) => timeAnswer({ ...TOKYO, wall: '09:00', days: 1 }, null, now, h12) },
  {
    name: 'two places', query: '15:30 london in kolkata',
    expect: (now, h12) => timeAnswer({ label: 'London', tz: 'Europe/London', wall: '15:30' }, { label: 'Kolkata', tz: 'Asia/Kolkata' }, now, h12),
  },
  {
    name: 'an abbreviation to a city', query: '3pm pst to berlin',
    expect: (now, h12) => fixedTimeAnswer({ abbreviation: 'PST', offset: '-0800', wall: '15:00' }, { label: 'Berlin', tz: 'Europe/Berlin' }, now, h12),
  },
  // Summer forms out of their season too: each is read at its own offset.
  ...[
    ['9am pdt in tokyo', 'PDT', '-0700', '09:00', TOKYO],
    ['9am edt in tokyo', 'EDT', '-0400', '09:00', TOKYO],
    ['17:00 bst in new york', 'BST', '+0100', '17:00', { label: 'New York', tz: 'America/New_York' }],
    ['9am cest in tokyo', 'CEST', '+0200', '09:00', TOKYO],
    ['11pm ist in tokyo', 'IST', '+0530', '23:00', TOKYO],
  ].map(([query, abbreviation, offset, wall, target]) => ({
    name: `an abbreviation at its own offset: ${query}`, query,
    expect: (now, h12) => fixedTimeAnswer({ abbreviation, offset, wall }, target, now, h12),
  })),
  // An abbreviation that names several offsets answers the one most people live on first.
  { name: 'IST is India\'s first', query: 'ist', expect: (now, h12) => placeAnswer('IST (Kolkata)', 'Asia/Kolkata', now, h12) },
  { name: 'CST is China\'s first', query: 'cst', expect: (now, h12) => placeAnswer('CST (Shanghai)', 'Asia/Shanghai', now, h12) },
  { name: 'a zone ICU 72 lacks', query: 'ciudad juárez', expect: (now, h12) => placeAnswer('Ciudad Juarez', 'America/Ciudad_Juarez', now, h12) },
  { name: 'a city the tz database moved', query: 'coyhaique', expect: (now, h12) => placeAnswer('Coyhaique', 'America/Coyhaique', now, h12) },
];
const NOTHING = ['firefox', 'open terminal', '25:00 tokyo', 'time', 'zz'];

const terms = (query) => query.split(' ');
const seconds = () => Math.floor(Date.now() / 1000);

// A minute can turn between the oracle and the answer: either side of the call is right.
function assertAnswer(shown, { name, expect }, before, after, h12) {
  const expected = [expect(before, h12), expect(after, h12)];
  assert.ok(expected.includes(shown), `${name}: shown ${JSON.stringify(shown)}, expected ${JSON.stringify(expected[1])}`);
}

const bus = {};
test.before(async () => {
  bus.b = await startSearchBus({ ...process.env, TZ: HERE, LANG: 'C.UTF-8' }, '24h');
});
test.after(() => bus.b?.stop());

test('GNOME Shell: the provider starts on the first query and answers places, times and conversions', () => {
  assert.equal(bus.b.providerPid(), null, 'no provider runs before the first query');
  for (const one of CASES) {
    const before = seconds();
    const { ids, metas } = bus.b.client('shell', JSON.stringify(terms(one.query)));
    const after = seconds();
    assert.ok(ids.length >= 1 && ids.length <= 5, `${one.name}: ${ids.length} results`);
    assert.deepEqual(metas.map((meta) => meta.id), ids, `${one.name}: a meta for every result, in order`);
    assertAnswer(metas[0].name, one, before, after, false);
  }
  for (const query of NOTHING) assert.deepEqual(bus.b.client('shell', JSON.stringify(terms(query))).ids, [], query);
  assert.ok(bus.b.providerPid() > 0, 'the provider was started by the bus');
});

test('results of one rank come in the board\'s order, by the collation of their city names', () => {
  const collator = new Intl.Collator('en');
  const city = (id) => id.split('/').pop().replace(/_/g, ' ');
  for (const query of ['port', 'america']) {
    const { ids } = bus.b.client('shell', JSON.stringify(terms(query)));
    assert.equal(ids.length, 5, query);
    assert.deepEqual(ids, [...ids].sort((a, b) => collator.compare(city(a), city(b))), query);
  }
});

test('KRunner: the runner answers the same, and offers Copy beside the default action', () => {
  for (const one of CASES) {
    const before = seconds();
    const { matches } = bus.b.client('runner', one.query);
    const after = seconds();
    assert.ok(matches.length >= 1 && matches.length <= 5, `${one.name}: ${matches.length} matches`);
    assertAnswer(matches[0].text, one, before, after, false);
    const relevances = matches.map((match) => match.relevance);
    assert.deepEqual(relevances, [...relevances].sort((a, b) => b - a), `${one.name}: best first`);
  }
  for (const query of NOTHING) assert.deepEqual(bus.b.client('runner', query).matches, [], query);
  assert.deepEqual(bus.b.client('actions').actions.map(([id, text]) => [id, text]), [['copy', 'Copy']]);
});

test('KRunner: Copy puts the answer\'s text on the clipboard', async () => {
  for (const query of ['15:30 london in kolkata', 'tokyo']) {
    const [match] = bus.b.client('runner', query).matches;
    assert.deepEqual(bus.b.client('call', 'runner', 'Run', '(ss)', JSON.stringify([match.id, 'copy'])).reply, []);
    assert.equal(await bus.b.copied(), match.text, query);
  }
});

test('a desktop set to 12 hours gets its answers in the 12-hour form', async () => {
  await bus.b.setClock('12h');
  try {
    for (const one of CASES.filter((c) => ['a city', 'a time before a place', 'two places'].includes(c.name))) {
      const before = seconds();
      const { metas } = bus.b.client('shell', JSON.stringify(terms(one.query)));
      const { matches } = bus.b.client('runner', one.query);
      const after = seconds();
      assertAnswer(metas[0].name, one, before, after, true);
      assertAnswer(matches[0].text, one, before, after, true);
    }
  } finally {
    await bus.b.setClock('24h');
  }
});

test('bad input gets a plain answer, and the same provider keeps answering', () => {
  bus.b.client('shell', '["tokyo"]');
  const pid = bus.b.providerPid();
  const long = 'x'.repeat(5000);
  const cases = [
    ['hundreds of terms', () => bus.b.client('shell', JSON.stringify(Array(400).fill('tokyo'))).ids, []],
    ['a term of thousands of characters', () => bus.b.client('shell', JSON.stringify([long, 'tokyo'])).ids, []],
    ['a query of thousands of characters', () => bus.b.client('runner', `9am ${long}`).matches, []],
    ['empty terms', () => bus.b.client('shell', '["", " "]').ids, []],
    ['unknown and empty ids', () => bus.b.client('metas', JSON.stringify(['', 'nonsense', 'Mars/Olympus', 'Asia/Tokyo@1e999', long])).metas, []],
    ['an id of an earlier run', () => bus.b.client('metas', '["Asia/Tokyo@1765951200000"]').metas.map((m) => m.id), ['Asia/Tokyo@1765951200000']],
    ['activating an unknown id', () => bus.b.client('call', 'shell', 'ActivateResult', '(sasu)', '["Mars/Olympus", [], 0]').reply, []],
    ['running an unknown match', () => bus.b.client('call', 'runner', 'Run', '(ss)', '["", ""]').reply, []],
    ['copying an unknown match', () => bus.b.client('call', 'runner', 'Run', '(ss)', '["nonsense", "copy"]').reply, []],
    ['arguments of the wrong type', () => bus.b.client('call', 'shell', 'GetInitialResultSet', '(s)', '["tokyo"]').error, 'org.freedesktop.DBus.Error.InvalidArgs'],
  ];
  for (const [name, run, expected] of cases) assert.deepEqual(run(), expected, name);
  assert.equal(bus.b.client('shell', '["tokyo"]').ids[0], 'Asia/Tokyo', 'still answering');
  assert.equal(bus.b.providerPid(), pid, 'the provider that was asked is the one still answering');
});

test('calls racing the idle exit are all answered, by the provider going or by a new one', async () => {
  // An idle limit of 200 ms, then a second's grace: calls land just before and after both. A call
  // that met neither provider would end in an error after the client's 5 s wait.
  const racing = await startSearchBus({ ...process.env, TZ: HERE, LANG: 'C.UTF-8', HORALO_TEST_SEARCH_IDLE_MS: '200' }, '24h');
  try {
    const gaps = [0, 180, 195, 200, 205, 220, 1180, 1195, 1200, 1205, 1220, 1400, 190, 210];
    const { answers } = racing.client('race', '["tokyo"]', JSON.stringify(gaps));
    answers.forEach((answer, n) => {
      assert.equal(answer.error, undefined, `call ${n} after ${gaps[n]} ms`);
      assert.equal(answer.ids[0], 'Asia/Tokyo', `call ${n} after ${gaps[n]} ms`);
    });
    assert.ok(new Set(answers.map((answer) => answer.sender)).size > 1, 'the provider went idle and another took its place');
  } finally {
    racing.stop();
  }
});

test('of places that share a name the best-known answers first, and GMT+8 says it is UTC-8', () => {
  const cases = [['san francisco', 'America/Los_Angeles'], ['geneva', 'Europe/Zurich'], ['birmingham', 'Europe/London']];
  for (const [query, first] of cases) {
    assert.equal(bus.b.client('shell', JSON.stringify(terms(query))).ids[0], first, query);
    assert.equal(bus.b.client('runner', query).matches[0].id, first, query);
  }
  const { metas } = bus.b.client('shell', JSON.stringify(['gmt+8']));
  const etc = metas.find((meta) => meta.id === 'Etc/GMT+8');
  if (etc) assert.match(etc.name, /^UTC-8 \(GMT\+8\) · /, 'the zone of that name says which way it reads');
});
