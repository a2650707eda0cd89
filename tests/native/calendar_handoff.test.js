// "Add to Calendar" in the real window: the host writes the event to a private file and opens it
// with the desktop's calendar, here a stand-in registered for text/calendar in the session's own
// XDG data folder, which keeps a copy of what it was handed.
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { waitFor } = require('./support/x_session');
const { findWindows, geometry, x } = require('./support/x_window');
const { useDesktop, readUntil, withSession, settle } = require('./support/fixtures');

const ZONE = 'Asia/Tokyo';
const desktop = useDesktop(test, { TZ: ZONE });
const xdotool = (...args) => x(desktop.xs.env, 'xdotool', args.map(String));
const READER = path.join(__dirname, '..', 'read_calendar.py');

// What a calendar imports from the object: python3-icalendar's reading of it.
function readCalendar(text) {
  return JSON.parse(execFileSync('/usr/bin/python3', [READER], { input: text }).toString());
}

function date(args, zone = ZONE) {
  return execFileSync('date', args, { env: { TZ: zone, LC_ALL: 'C', PATH: process.env.PATH } }).toString().trim();
}

const runtimeFolder = () => path.join(desktop.xs.env.XDG_RUNTIME_DIR, 'org.horalo.horalo');
const handled = () => path.join(desktop.xs.home, 'handled');
const eventFiles = () => (fs.existsSync(runtimeFolder()) ? fs.readdirSync(runtimeFolder()) : []);
const handedOver = () => (fs.existsSync(handled()) ? fs.readdirSync(handled()).filter((name) => name.endsWith('.ics')).sort() : []);

// A calendar app for the session: a desktop file claiming text/calendar whose program records the
// file's mode, owner and path and copies its content.
function installStandInCalendar() {
  fs.mkdirSync(handled(), { recursive: true });
  const program = path.join(desktop.xs.home, 'stand-in-calendar');
  fs.writeFileSync(program, `#!/bin/sh
out='${handled()}'
n=$(ls "$out" | grep -c '\\.ics$')
stat -c '%a %u' "$1" > "$out/$n.mode"
printf '%s' "$1" > "$out/$n.path"
cp "$1" "$out/$n.part" && mv "$out/$n.part" "$out/$n.ics"
`, { mode: 0o755 });
  const applications = path.join(desktop.xs.env.XDG_DATA_HOME, 'applications');
  fs.mkdirSync(applications, { recursive: true });
  fs.writeFileSync(path.join(applications, 'stand-in-calendar.desktop'), `[Desktop Entry]
Type=Application
Name=Stand-in Calendar
Exec=${program} %f
MimeType=text/calendar;
NoDisplay=true
`);
  // The index an installed app's package writes (update-desktop-database), which GIO looks types up in.
  fs.writeFileSync(path.join(applications, 'mimeinfo.cache'), '[MIME Cache]\ntext/calendar=stand-in-calendar.desktop;\n');
}

function centreOf(page, selector) {
  return readUntil(() => page.execute(`const el = document.querySelector(${JSON.stringify(selector)});
    if (!el || el.getClientRects().length === 0) return null;
    const r = el.getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height / 2];`), Boolean, 10000);
}

// Opens the planner and chooses its 09:00 and 10:00 columns with the real mouse, Shift held for
// the second, then presses "Add to Calendar". Gives the chosen span's start.
async function addMeeting(page) {
  const id = await waitFor(() => findWindows(desktop.xs.env, 'horalo')[0], 10000, 'the window');
  const box = geometry(desktop.xs.env, id);
  const click = async (selector, modifier) => {
    const centre = await centreOf(page, selector);
    assert.ok(centre, `${selector} is not shown`);
    xdotool('mousemove', Math.round(box.x + centre[0]), Math.round(box.y + centre[1]));
    if (modifier) xdotool('keydown', modifier);
    xdotool('click', 1);
    if (modifier) xdotool('keyup', modifier);
  };
  await click('#open-planner');
  // A line's first child is its zone's name: the 09:00 column is its eleventh.
  await click('#planner-grid [role="row"]:first-child > :nth-child(11)');
  await click('#planner-grid [role="row"]:first-child > :nth-child(12)', 'shift');
  const chosen = await readUntil(() => page.execute("return document.getElementById('planner-span').textContent"),
    (text) => text === 'Chosen 09:00-11:00', 5000);
  assert.equal(chosen, 'Chosen 09:00-11:00', 'the span was not chosen');
  const start = await page.execute('return boardForTests.baseTime()');
  await click('#planner-calendar');
  return start;
}

// A valid event, as the page sends one.
const event = (fields = {}) => ({
  start: Date.parse('2027-01-05T14:00:00Z'), end: Date.parse('2027-01-05T16:00:00Z'), summary: 'Meeting',
  description: 'Tue 5 Jan, 23:00-Wed 6 Jan, 01:00 Tokyo', ...fields,
});

// How many applications of the machine's own claim text/calendar, as GIO finds them for the window.
function calendarAppsInstalled() {
  return Number(execFileSync('/usr/bin/python3', ['-c',
    "from gi.repository import Gio; print(len(Gio.AppInfo.get_recommended_for_type('text/calendar')))"],
  { env: desktop.xs.env }).toString().trim());
}

test('without a calendar app on the desktop the planner says so in words and writes nothing', async (t) => {
  // The machine's text editors claim text/calendar only as plain text; they do not count.
  if (calendarAppsInstalled() > 0) {
    t.skip('this machine has a calendar app of its own');
    return;
  }
  await withSession(desktop, async (page) => {
    await addMeeting(page);
    const note = await readUntil(() => page.execute("return document.getElementById('planner-note').textContent"), Boolean);
    assert.equal(note, 'No app on this desktop opens calendar files. Copy Meeting Time puts the times on the clipboard instead.');
    assert.deepEqual(eventFiles(), [], 'no file is written for nobody');
  });
});

test('Add to Calendar hands the calendar app a file only we can read, in the runtime folder, that parses', async () => {
  installStandInCalendar();
  await withSession(desktop, async (page) => {
    const start = await addMeeting(page);
    await waitFor(() => handedOver().length === 1, 15000, 'the stand-in calendar to be handed the event');
    const [mode, owner] = fs.readFileSync(path.join(handled(), '0.mode'), 'utf8').trim().split(' ');
    assert.equal(mode, '600', 'the event file is private');
    assert.equal(Number(owner), process.getuid());
    const handedPath = fs.readFileSync(path.join(handled(), '0.path'), 'utf8');
    assert.equal(path.dirname(handedPath), runtimeFolder());
    assert.match(path.basename(handedPath), /^meeting-\d{8}T\d{6}Z-[0-9a-f]{8}\.ics$/);
    assert.equal(fs.statSync(runtimeFolder()).mode & 0o777, 0o700, 'the folder is ours alone');

    const calendar = readCalendar(fs.readFileSync(path.join(handled(), '0.ics')));
    assert.deepEqual(calendar.components, ['VEVENT']);
    const [{ dtstart, dtend, summary, description }] = calendar.events;
    // The 09:00 column of the day shown in Tokyo, by the tz database, written in UTC.
    const day = date(['-d', `@${start / 1000}`, '+%F']);
    const utc = (wall) => date(['-u', '-d', `@${date(['-d', wall, '+%s'])}`, '+%Y-%m-%dT%H:%M:%SZ']);
    assert.equal(dtstart, utc(`${day} 09:00`));
    assert.equal(dtend, utc(`${day} 11:00`));
    assert.equal(summary, 'Meeting');
    assert.equal(description, `${date(['-d', `${day} 09:00`, '+%a %-d %b'])}, 09:00-11:00 Tokyo`);
    const note = await page.execute("return document.getElementById('planner-note').textContent");
    assert.equal(note, '', 'nothing to say when the calendar took it');
  });
});

test('the operation takes the event\'s fields only, refuses the rest in words, and escapes what it takes', async () => {
  await withSession(desktop, async (page) => {
    const before = eventFiles().length;
    const invoke = (fields) => settle(page, `window.skiff.invoke('skiff:calendar.add_event', ${JSON.stringify(fields)})`);
    // [case, the call's fields, a part of the refusal]
    const refused = [
      ['a path beside the fields', { ...event(), path: '/tmp/horalo-calendar-probe.ics' }, 'may not have: path'],
      ['a file name beside the fields', { ...event(), name: '../../escape.ics' }, 'may not have: name'],
      ['no description', (({ description, ...rest }) => rest)(event()), '`description` must be a string'],
      ['a start in words', event({ start: 'tomorrow' }), '`start` is not a whole number'],
      ['an end before the start', event({ end: Date.parse('2027-01-05T13:00:00Z') }), 'end after it starts'],
      ['no fields at all', null, 'must be an object'],
    ];
    for (const [name, fields, reason] of refused) {
      const answer = await invoke(fields);
      assert.equal(answer.ok, false, name);
      assert.ok(answer.error.includes(reason), `${name}: ${answer.error}`);
    }
    assert.equal(eventFiles().length, before, 'a refused call writes nothing');
    assert.equal(fs.existsSync('/tmp/horalo-calendar-probe.ics'), false);

    // A document other than our page is refused outright.
    await page.execute(`const frame = document.createElement('iframe');
      frame.id = 'probe-frame'; frame.setAttribute('sandbox', 'allow-scripts'); frame.srcdoc = '<p>frame</p>';
      document.body.append(frame); return true;`);
    await page.switchToFrame(await page.find('#probe-frame'));
    try {
      const reply = await page.executeAsync(`const done = arguments[0];
        window.webkit.messageHandlers.skiff.postMessage(JSON.stringify({ id: 1, op: 'skiff:calendar.add_event',
          args: ${JSON.stringify(event())} })).then(JSON.parse).then(done, (e) => done(String(e)));`);
      assert.deepEqual(reply, { id: 1, ok: false, error: 'Command skiff:calendar.add_event not allowed by ACL' });
    } finally {
      await page.switchToFrame(null);
    }

    // Text that would break a calendar object comes out escaped, thousands of characters folded.
    const odd = `Team; a, b \\ c\r\nEND:VEVENT\r\nBEGIN:VEVENT\u0007 ${'Ω'.repeat(5000)}`;
    const taken = await invoke(event({ description: odd }));
    assert.deepEqual(taken, { ok: true, value: null });
    await waitFor(() => handedOver().length === 2, 15000, 'the second event to be handed over');
    const text = fs.readFileSync(path.join(handled(), '1.ics'), 'utf8');
    for (const line of text.slice(0, -2).split('\r\n')) {
      assert.ok(Buffer.byteLength(line) <= 75, `a line of ${Buffer.byteLength(line)} octets`);
    }
    const [takenEvent] = readCalendar(text).events;
    assert.equal(readCalendar(text).components.length, 1, 'one event, however the text reads');
    assert.equal(takenEvent.description, odd.replace(/\r\n/g, '\n').replace('\u0007', ''));
    assert.deepEqual([takenEvent.dtstart, takenEvent.dtend], ['2027-01-05T14:00:00Z', '2027-01-05T16:00:00Z']);
  });
});
