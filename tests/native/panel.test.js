// The panel clock as a desktop's panel sees it: horalo-panel on a private session bus registers its
// tray item with a stand-in StatusNotifierWatcher, and its label, tooltip and menu (read through
// GetLayout, as panels read it) show the pinned zones as date(1) reads the tz database.
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { startPanelBus } = require('./support/panel_process');
const { readUntil } = require('./support/fixtures');

const HERE = 'Europe/London';

const at = (tz, seconds, format) =>
  execFileSync('date', ['-d', `@${seconds}`, `+${format}`], { env: { TZ: tz, LC_ALL: 'C' }, encoding: 'utf8' }).trim();
function offsetMinutes(tz, seconds) {
  const z = at(tz, seconds, '%z');
  return (z[0] === '-' ? -1 : 1) * (Number(z.slice(1, 3)) * 60 + Number(z.slice(3, 5)));
}
function offsetText(minutes) {
  if (minutes === 0) return '';
  const size = Math.abs(minutes);
  return `${minutes < 0 ? '-' : '+'}${Math.floor(size / 60)}${size % 60 ? ':' + String(size % 60).padStart(2, '0') : ''}h`;
}
const clock = (tz, seconds, h12) => at(tz, seconds, h12 ? '%-I:%M %P' : '%H:%M');

// A week of status words as the board hands them over: each day asleep until 07:00, working 09:00-17:00
// on Monday to Friday, asleep again from 23:00.
const WEEK = [];
for (let day = 0; day < 7; day++) {
  const base = day * 1440;
  const workday = day >= 1 && day <= 5;
  WEEK.push([base, 'asleep'], [base + 420, workday ? 'off work' : 'day off']);
  if (workday) WEEK.push([base + 540, 'working'], [base + 1020, 'off work']);
  WEEK.push([base + 1380, 'asleep']);
}
function statusOf(tz, seconds) {
  const minute = Number(at(tz, seconds, '%w')) * 1440 + Number(at(tz, seconds, '%H')) * 60 + Number(at(tz, seconds, '%M'));
  return WEEK.filter(([from]) => from <= minute).pop()[1];
}

// Ahead, behind across the date line, a half hour, and the machine's own zone.
const PINS = [
  { zone: 'Asia/Tokyo', name: 'Tokyo', week: WEEK },
  { zone: 'America/New_York', name: 'NYC', week: WEEK },
  { zone: 'Mars/Olympus_Mons', name: 'Mars', week: WEEK },
  { zone: 'Asia/Kolkata', name: 'Kolkata', week: WEEK },
  { zone: 'Pacific/Kiritimati', name: 'Line Islands' },
  { zone: HERE, name: 'Home', week: WEEK },
];

// "Tokyo — 23:05 Tue · +9h · asleep": the weekday only where it is not the machine's.
function expectedLine(pin, seconds, h12, here) {
  let line = `${pin.name} — ${clock(pin.zone, seconds, h12)}`;
  if (at(pin.zone, seconds, '%a') !== at(here, seconds, '%a')) line += ' ' + at(pin.zone, seconds, '%a');
  const offset = offsetText(offsetMinutes(pin.zone, seconds) - offsetMinutes(here, seconds));
  if (offset) line += ' · ' + offset;
  if (pin.week) line += ' · ' + statusOf(pin.zone, seconds);
  return line;
}
function expected(pins, seconds, h12, here = HERE) {
  const known = pins.filter((pin) => !pin.zone.startsWith('Mars/'));
  return {
    label: known.slice(0, 2).map((pin) => `${pin.name} ${clock(pin.zone, seconds, h12)}`).join(' · '),
    lines: known.map((pin) => expectedLine(pin, seconds, h12, here)),
  };
}
const zoneLines = (state) => state.menu.filter((item) => item.type === 'standard' && item.id < 10000).map((item) => item.label);
const now = () => Math.floor(Date.now() / 1000);

// The state that either side of a turning minute would show; the reading is the later one.
async function readMatching(panel, service, pins, h12, timeoutMs = 5000, here = HERE) {
  let want;
  const state = await readUntil(() => {
    const seconds = now();
    const read = panel.client('state', service);
    want = [expected(pins, seconds, h12, here), expected(pins, now(), h12, here)];
    return read;
  }, (read) => want.some((w) => w.label === read.label && JSON.stringify(w.lines) === JSON.stringify(zoneLines(read))),
  timeoutMs);
  return { state, want: want[1] };
}

async function started(panel) {
  const watcher = await panel.startWatcher();
  const item = panel.startPanel();
  const line = await watcher.waitFor(/^watcher: registered /, 10000, 'the item to register');
  return { item, service: line.slice('watcher: registered '.length), watcher };
}

test('the item registers and shows the pinned zones in its label, tooltip and menu, in 24 and 12 hours', async () => {
  const panel = await startPanelBus();
  try {
    panel.writeDocument(PINS);
    const { service } = await started(panel);
    const first = await readMatching(panel, service, PINS, false);
    assert.equal(first.state.label, first.want.label, 'the label: the first two pins');
    assert.deepEqual(zoneLines(first.state), first.want.lines, 'one line per known pin, in order; Mars is left out');
    assert.equal(first.state.guide, 'Tokyo 00:00 · NYC 00:00', 'the guide keeps the label\'s widest width');
    assert.deepEqual(first.state.tooltip, ['Horalo', zoneLines(first.state).join('\n')], 'the tooltip carries every line');
    assert.equal(first.state.icon, 'org.horalo.horalo');
    const labels = first.state.menu.filter((item) => item.type === 'standard' && item.id >= 10000).map((item) => item.label);
    assert.deepEqual(labels, ['Open Horalo', 'Show in Label', 'Hide from Panel']);

    await panel.bus.setClock('12h');
    const twelve = await readMatching(panel, service, PINS, true);
    assert.equal(twelve.state.label, twelve.want.label, 'the 12-hour label');
    assert.deepEqual(zoneLines(twelve.state), twelve.want.lines, 'the 12-hour menu');
    assert.equal(twelve.state.guide, 'Tokyo 00:00 pm · NYC 00:00 pm');
  } finally {
    panel.stop();
  }
});

test('a pin change reaches the menu, the label takes the zones chosen for it, and the choice is kept', async () => {
  const panel = await startPanelBus();
  try {
    panel.writeDocument(PINS.slice(0, 2));
    const { service, item } = await started(panel);
    await readMatching(panel, service, PINS.slice(0, 2), false);
    const more = [...PINS.slice(0, 2), { zone: 'Europe/Berlin', name: 'Berlin', week: WEEK }];
    panel.writeDocument(more);
    const { state, want } = await readMatching(panel, service, more, false, 2000);
    assert.deepEqual(zoneLines(state), want.lines, 'the new pin is in the menu within 2 s');

    assert.deepEqual(panel.client('click', service, 'NYC'), { clicked: 20001 });
    assert.deepEqual(panel.client('click', service, 'Berlin'), { clicked: 20002 });
    const chosen = await readUntil(() => panel.client('state', service), (read) => read.label.startsWith('Tokyo') && read.label.includes('Berlin'));
    assert.match(chosen.label, /^Tokyo \d\d:\d\d · Berlin \d\d:\d\d$/, 'NYC left the label, Berlin joined it');
    const choices = chosen.menu.find((one) => one.label === 'Show in Label').children.map((one) => [one.label, one.toggle]);
    assert.deepEqual(choices, [['Tokyo', 1], ['NYC', 0], ['Berlin', 1]]);

    // A second start leaves the one item; a restart keeps the choice.
    const second = panel.startPanel();
    assert.equal(await second.exited, 0, 'a second panel clock ends at once');
    item.process.kill('SIGTERM');
    await item.exited;
    const restarted = panel.startPanel();
    const again = await readUntil(() => { try { return panel.client('state', 'org.horalo.horalo.Panel'); } catch { return null; } },
      (read) => read !== null && read.label.includes('Berlin'));
    assert.match(again.label, /^Tokyo \d\d:\d\d · Berlin \d\d:\d\d$/, 'the label\'s zones survive a restart');
    restarted.process.kill('SIGTERM');
  } finally {
    panel.stop();
  }
});

test('a burst of a thousand pin changes is drawn once a frame at most, and ends on the last', async () => {
  const panel = await startPanelBus();
  try {
    panel.writeDocument(PINS.slice(0, 1));
    const { service } = await started(panel);
    await readMatching(panel, service, PINS.slice(0, 1), false);
    const watch = await panel.watchLabels(service);
    const began = Date.now();
    let last;
    for (let i = 0; i < 1000; i++) {
      last = [{ zone: 'Asia/Tokyo', name: `Tokyo ${i}` }];
      panel.writeDocument(last);
    }
    const elapsed = Date.now() - began;
    await readMatching(panel, service, last, false);
    const labels = await readUntil(() => watch.labels(), (seen) => seen.at(-1)?.startsWith('Tokyo 999 '));
    watch.stop();
    assert.ok(labels.at(-1).startsWith('Tokyo 999 '), `the last label announced is the last document's: ${labels.at(-1)}`);
    // The panel clock draws a frame (16 ms) after the first change it hears of.
    const frames = Math.ceil(elapsed / 16) + 2;
    assert.ok(labels.length <= frames, `${labels.length} labels for 1000 changes in ${elapsed} ms (at most ${frames})`);
  } finally {
    panel.stop();
  }
});

// Files the window never writes. Each replaces a good document; the panel clock says why it left the
// file unread, keeps the pins it had and leaves the file as it found it.
const GOOD = PINS.slice(0, 2);
const DAMAGED = [
  { name: 'text that is not JSON', reason: /not a panel document/, write: (file) => fs.writeFileSync(file, '{"pins": [{"zone": "Asia/To', { mode: 0o600 }) },
  { name: 'JSON of another shape', reason: /not a panel document/, write: (file) => fs.writeFileSync(file, '{"pins": "Asia/Tokyo"}', { mode: 0o600 }) },
  { name: 'an empty file', reason: /not a panel document/, write: (file) => fs.writeFileSync(file, '', { mode: 0o600 }) },
  { name: 'a file of another user', reason: /another user owns it/, write: (file) => { fs.writeFileSync(file, JSON.stringify({ pins: PINS }), { mode: 0o600 }); fs.chownSync(file, 65534, 65534); } },
  { name: 'a file others can write', reason: /others can write it/, write: (file) => { fs.writeFileSync(file, JSON.stringify({ pins: PINS })); fs.chmodSync(file, 0o666); } },
  { name: 'an oversized file', reason: /larger than/, write: (file) => fs.writeFileSync(file, JSON.stringify({ pins: PINS, pad: 'x'.repeat(300 * 1024) }), { mode: 0o600 }) },
  { name: 'a link to another file', reason: /cannot open it/, write: (file, dir) => { fs.writeFileSync(path.join(dir, 'elsewhere.json'), JSON.stringify({ pins: PINS }), { mode: 0o600 }); fs.symlinkSync(path.join(dir, 'elsewhere.json'), file); } },
  { name: 'a named pipe that no one writes', reason: /not a regular file/, write: (file) => execFileSync('mkfifo', ['-m', '600', file]) },
  // A folder cannot be renamed over a file: the document goes first, and with it the pins.
  { name: 'a folder', reason: /not a regular file/, gone: true, write: (file) => fs.mkdirSync(file, { mode: 0o700 }) },
];

test('damaged, foreign, oversized and hostile files keep the last good pins, and are left as they are', async () => {
  const panel = await startPanelBus();
  try {
    panel.writeDocument(GOOD);
    const { service, item } = await started(panel);
    const good = await readMatching(panel, service, GOOD, false);
    for (const bad of DAMAGED) {
      const dir = fs.mkdtempSync(path.join(panel.dataFolder, 'bad-'));
      const file = path.join(dir, 'panel.json');
      bad.write(file, dir);
      const before = fs.lstatSync(file);
      if (bad.gone) {
        fs.rmSync(panel.documentPath);
        await readUntil(() => panel.client('state', service), (read) => read.label === '');
      }
      fs.renameSync(file, panel.documentPath);
      await item.stderr.waitFor(bad.reason, 5000, `${bad.name}: the reason it is left unread`);
      const { state } = await readMatching(panel, service, bad.gone ? [] : GOOD, false);
      assert.equal(state.label, bad.gone ? '' : expected(GOOD, now(), false).label, `${bad.name}: the last good label stays`);
      const after = fs.lstatSync(panel.documentPath);
      assert.deepEqual([after.ino, after.size, after.mtimeMs], [before.ino, before.size, before.mtimeMs], `${bad.name}: the file is untouched`);
      assert.equal(item.process.exitCode, null, `${bad.name}: the panel clock still runs`);
      fs.rmSync(panel.documentPath, { recursive: true, force: true });
      fs.rmSync(dir, { recursive: true, force: true });
      // No document is no pins; the next good one is read again.
      await readUntil(() => panel.client('state', service), (read) => read.label === '');
      panel.writeDocument(GOOD);
      await readMatching(panel, service, GOOD, false);
      item.stderr.seen.length = 0;
    }
    assert.ok(good.state.label.length > 0);
  } finally {
    panel.stop();
  }
});

test('pins out of shape or of zones the system does not know are left out, the rest shown', async () => {
  const panel = await startPanelBus();
  try {
    const hostile = [
      { zone: 'Asia/Tokyo', name: 'Tokyo', week: WEEK },
      { zone: '../../../etc/passwd', name: 'Escape' },
      { zone: 'Asia/Tokyo', name: 'Tokyo again' },
      { zone: 'America/New_York', name: 'NYC\u0007bell' },
      { zone: 'America/New_York', name: 'x'.repeat(10000) },
      { zone: 'Europe/Paris', name: 'Paris', week: [[5, 'working']] },
      { zone: 'Europe/Paris', name: 'Paris', week: [[0, 'x'.repeat(100)]] },
      { zone: 42, name: 'Number' },
      'Asia/Tokyo',
      { zone: 'Nowhere/Atlantis', name: 'Atlantis' },
      { zone: 'Asia/Kolkata', name: 'Kolkata' },
    ];
    panel.writeDocument(hostile);
    const { service } = await started(panel);
    const shown = [{ zone: 'Asia/Tokyo', name: 'Tokyo', week: WEEK }, { zone: 'Asia/Kolkata', name: 'Kolkata' }];
    const { state, want } = await readMatching(panel, service, shown, false);
    assert.deepEqual(zoneLines(state), want.lines, 'only the well-formed pins of known zones, once each');
  } finally {
    panel.stop();
  }
});

test('calls a panel would never make are answered with an error, and the item keeps answering', async () => {
  const panel = await startPanelBus();
  try {
    panel.writeDocument(GOOD);
    const { service, item } = await started(panel);
    const menu = ['/MenuBar', 'com.canonical.dbusmenu'];
    const cases = [
      ['the layout of an item that does not exist', [...menu, 'GetLayout', '(iias)', '(4242, -1, @as [])'], /InvalidArgs/],
      ['a property of an item that does not exist', [...menu, 'GetProperty', '(is)', '(-7, "label")'], /InvalidArgs/],
      ['a property no item has', [...menu, 'GetProperty', '(is)', '(1, "no-such-property")'], /InvalidArgs/],
      ['a method the menu does not have', [...menu, 'Explode', '', ''], /UnknownMethod/],
      ['arguments of the wrong type', [...menu, 'GetLayout', '(s)', '("everything",)'], /InvalidArgs/],
      ['a click on an item that does not exist', [...menu, 'Event', '(isvu)', '(999999, "clicked", <"x">, 0)'], null],
      ['an event no item knows', [...menu, 'Event', '(isvu)', '(1, "exploded", <"x">, 0)'], null],
      ['a thousand events at once', [...menu, 'EventGroup', '(a(isvu))',
        `([${Array.from({ length: 1000 }, (_, i) => `(${i}, "hovered", <"x">, uint32 0)`).join(', ')}],)`], null],
      ['a scroll on the item', ['/StatusNotifierItem', 'org.kde.StatusNotifierItem', 'Scroll', '(is)', '(5, "vertical")'], null],
    ];
    for (const [name, args, error] of cases) {
      const answer = panel.client('call', service, ...args);
      if (error) assert.match(answer.error ?? '', error, `${name}: ${JSON.stringify(answer)}`);
      else assert.equal(answer.error, undefined, `${name}: ${JSON.stringify(answer)}`);
    }
    await readMatching(panel, service, GOOD, false);
    assert.equal(item.process.exitCode, null, 'still running');
  } finally {
    panel.stop();
  }
});

test('with no watcher on the bus it says so once and waits; the item registers when one appears', async () => {
  const panel = await startPanelBus();
  try {
    panel.writeDocument(GOOD);
    const item = panel.startPanel();
    await item.stderr.waitFor(/no panel shows tray items.*waiting for one/, 5000, 'the one line on stderr');
    const watcher = await panel.startWatcher();
    await watcher.waitFor(/^watcher: registered /, 10000, 'the item to register once a watcher appears');
    assert.equal(item.stderr.seen.filter((line) => /no panel shows tray items/.test(line)).length, 1, 'said once');
    assert.equal(item.process.exitCode, null, 'still running');
  } finally {
    panel.stop();
  }
});

test('"Hide from Panel" and the window turning it off both remove the login entry and end the helper', async () => {
  for (const how of ['Hide from Panel', 'the entry removed']) {
    const panel = await startPanelBus();
    try {
      fs.mkdirSync(path.dirname(panel.entryPath), { recursive: true });
      fs.writeFileSync(panel.entryPath, '[Desktop Entry]\nType=Application\nName=Horalo in the Panel\nExec=horalo-panel\n');
      panel.writeDocument(GOOD);
      const { service, item } = await started(panel);
      if (how === 'Hide from Panel') assert.deepEqual(panel.client('click', service, 'Hide from Panel'), { clicked: 10002 });
      else fs.rmSync(panel.entryPath);
      assert.equal(await item.exited, 0, `${how}: the helper ends`);
      assert.equal(fs.existsSync(panel.entryPath), false, `${how}: no entry starts it at login`);
    } finally {
      panel.stop();
    }
  }
});

test('the menu follows the machine\'s zone within a second of its change', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'horalo-panel-zone-'));
  const link = path.join(folder, 'localtime');
  fs.symlinkSync('/usr/share/zoneinfo/Europe/London', link);
  const panel = await startPanelBus({ localTime: link });
  try {
    panel.writeDocument(PINS);
    const { service } = await started(panel);
    await readMatching(panel, service, PINS, false, 5000, 'Europe/London');
    // Replaced the way timedated replaces it: a new link renamed over the old one.
    for (const zone of ['Asia/Tokyo', 'America/Los_Angeles', 'Asia/Kathmandu']) {
      fs.symlinkSync(`/usr/share/zoneinfo/${zone}`, link + '.new');
      fs.renameSync(link + '.new', link);
      const { state, want } = await readMatching(panel, service, PINS, false, 1000, zone);
      assert.deepEqual(zoneLines(state), want.lines, `offsets and weekdays from ${zone}`);
    }
  } finally {
    panel.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('the label follows the minute as it turns', async () => {
  const panel = await startPanelBus();
  try {
    panel.writeDocument(GOOD);
    const { service } = await started(panel);
    const first = (await readMatching(panel, service, GOOD, false)).state.label;
    const turned = await readUntil(() => panel.client('state', service), (read) => read.label !== first, 65000);
    assert.notEqual(turned.label, first, 'the label changed at the minute');
    const seconds = now();
    assert.ok([expected(GOOD, seconds - 1, false).label, expected(GOOD, seconds, false).label].includes(turned.label),
      `the new label ${turned.label} is the new minute's`);
  } finally {
    panel.stop();
  }
});
