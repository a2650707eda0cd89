import { test, expect } from '@playwright/test';
import { openBoard } from './helpers.mjs';

// A seeded monkey: random clicks, drags, wheels, keys and typing over the whole board, with the
// board's promises checked after every batch. A failure names the seed; MONKEY_SEED replays it,
// MONKEY_ACTIONS sets the length (bench/monkey.sh runs a long one), MONKEY_VERBOSE=1 prints every action.
//   MONKEY_SEED=123 MONKEY_ACTIONS=400 npx playwright test specs/monkey.spec.mjs

const SEED = process.env.MONKEY_SEED ? Number(process.env.MONKEY_SEED) >>> 0 : (Math.random() * 2 ** 32) >>> 0;
const ACTIONS = Number(process.env.MONKEY_ACTIONS || 400);
const VERBOSE = Boolean(process.env.MONKEY_VERBOSE);
const BATCH = 20;
const AT = Date.parse('2024-03-30T23:10:00Z');

// mulberry32: small, fast and the same in every Node.
function mulberry32(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
  };
}

// Zones the reference clock is set to: whole, half- and quarter-hour offsets and both hemispheres'
// clock changes. The start lies on a night within 400 days of Europe's clocks going forward.
const REFERENCE_ZONES = ['Europe/London', 'Asia/Kolkata', 'America/St_Johns', 'Australia/Lord_Howe', 'Asia/Kathmandu', 'America/New_York'];
// How the page is hosted: an ordinary browser, or the native window with a 24- or 12-hour desktop clock.
const HOSTS = ['browser', '24h', '12h'];
const VIEWPORTS = [{ width: 1200, height: 700 }, { width: 1023, height: 700 }, { width: 390, height: 844 }, { width: 1600, height: 900 }];

const TEXTS = [
  '21:30', '9pm', '9:30 PM', 'noon', 'midnight', 'now', 'tomorrow 9am', 'yesterday 23:15', 'fri 7', '17 Dec',
  '25 dec 2026', '25 Dec 2126', '5/12/2026', '25/12/2026', '2026-12-17', '31 feb', '29 feb 2028', '2:30 31 mar',
  '01:30', '24:00', '25:61', '0', '2400', '12am', '-1', '9 a.m.', '  ', '', 'constructor', '__proto__', 'prototype',
  'toString', 'hasOwnProperty', 'valueOf', 'UTC+5:30', '+5:30', '-3:30', 'utc-12', 'GMT+14', 'Etc/GMT-14', 'utc',
  'pst', 'ist', 'köln', 'cologne', 'Kyiv', 'kiev', 'são paulo', 'new york', 'tokyo', 'lord howe', 'europe/', '_', '/',
  'a', 'zz', '%', '\\', '.*', '(', '[', '"', "'", '<b>x</b>', '<img src=x onerror=alert(1)>', '&amp;', '\u200f', '\u200fعمان\u200e',
  'תל אביב', '東京', '🕒', '👨‍👩‍👧‍👦 9pm', '9\u00a0pm', 'x'.repeat(300), '9pm '.repeat(40), '1'.repeat(60), '\u2028', 'null', 'undefined',
  'NaN', 'Infinity', '1e309', '0x10', '٩:٣٠', '９：３０',
];
const ALPHABET = 'aeiouxz0123456789:/.-+ _pmAMÖöé<>&"\'\u200f€🕒';
const KEYS = [
  'f', 'r', 'F', 'Shift+R', 'Control+f', 'Control+r', 'Escape', 'Enter', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight',
  'Shift+ArrowUp', 'Shift+ArrowDown', 'Shift+ArrowLeft', 'Shift+ArrowRight', 'PageUp', 'PageDown', 'Home', 'End', 'Tab',
  'Shift+Tab', 'Shift+F10', 'ContextMenu', 'Space', 'Backspace', 'Delete', 'Control+a', 'x', '9',
];

// A native shell as the page meets it, with the desktop's clock format and window operations recorded.
function fakeShell(clockFormat) {
  window.windowOps = [];
  const record = (op) => () => { window.windowOps.push(op); return Promise.resolve(); };
  const handle = Object.freeze({
    minimize: record('minimize'), toggleMaximize: record('toggleMaximize'), close: record('close'), startDragging: record('startDragging'),
  });
  Object.defineProperty(window, 'skiff', {
    value: Object.freeze({
      window: Object.freeze({ current: () => handle }),
      desktop: Object.freeze({ clockFormat: () => Promise.resolve(clockFormat), onClockFormatChanged: () => {} }),
      invoke: (op) => (op === 'skiff:window.is_maximized'
        ? Promise.resolve(false) : Promise.reject(new Error(`Command ${op} not allowed by ACL`))),
    }),
    writable: false,
    configurable: false,
  });
}

function recordRejections() {
  window.monkeyRejections = [];
  window.addEventListener('unhandledrejection', (e) => {
    window.monkeyRejections.push(String(e.reason?.stack ?? e.reason));
  });
}

class Monkey {
  constructor(page, rng) {
    this.page = page;
    this.rng = rng;
    this.problems = [];
    this.index = -1;
  }

  // Errors come as they happen; each is marked with the action that was under way.
  note(problem) {
    this.problems.push(`#${this.index}: ${problem}`);
  }

  int(n) {
    return Math.floor(this.rng() * n);
  }

  pick(list) {
    return list[this.int(list.length)];
  }

  chance(p) {
    return this.rng() < p;
  }

  text() {
    if (this.chance(0.8)) return this.pick(TEXTS);
    let s = '';
    for (let n = 1 + this.int(12); n > 0; n -= 1) s += this.pick([...ALPHABET]);
    return s;
  }

  // Runs the page's clock; a page error thrown from one of its timers or frames surfaces here.
  async run(ms) {
    try {
      await this.page.clock.runFor(ms);
    } catch (error) {
      this.note(`page error in a timer or frame: ${error.message}`);
    }
  }

  // Where things are now: boxes of the rows in view, of the controls shown, and of the menu items.
  async scene() {
    return this.page.evaluate(() => {
      const box = (el) => {
        if (!el || el.hidden) return null;
        const r = el.getBoundingClientRect();
        if (r.width < 1 || r.height < 1 || getComputedStyle(el).visibility === 'hidden') return null;
        return { x: r.left, y: r.top, w: r.width, h: r.height };
      };
      const listBox = document.getElementById('tz-list').getBoundingClientRect();
      const rows = [];
      for (const row of document.querySelectorAll('.tz-row')) {
        if (row.style.display === 'none') continue;
        const r = row.getBoundingClientRect();
        const top = Math.max(r.top, listBox.top);
        const bottom = Math.min(r.bottom, listBox.bottom, innerHeight);
        if (bottom - top < 4) continue;
        const pin = row.querySelector('.pin-action').getBoundingClientRect();
        rows.push({ tz: row.dataset.id, x: r.left, y: top, w: r.width, h: bottom - top, pin: { x: pin.left, y: pin.top, w: pin.width, h: pin.height } });
      }
      const menu = document.getElementById('custom-cm');
      const items = menu.classList.contains('active')
        ? [...menu.querySelectorAll('.cm-item')].map((el) => ({ id: el.id, ...box(el) })).filter((b) => b.w) : [];
      const floating = [...document.querySelectorAll('.floating-window.active')].map((win) => ({
        tz: win.dataset.id, header: box(win.querySelector('.fw-header')), close: box(win.querySelector('.fw-close')),
      })).filter((f) => f.header && f.close);
      return {
        width: innerWidth,
        height: innerHeight,
        rows,
        items,
        floating,
        list: box(document.getElementById('tz-list')),
        mainTime: box(document.getElementById('main-time')),
        entry: box(document.getElementById('time-entry')),
        dragArea: box(document.getElementById('drag-area')),
        search: box(document.getElementById('search-input')),
        clear: box(document.getElementById('clear-search')),
        reset: box(document.getElementById('reset-now')),
        titlebar: box(document.getElementById('titlebar')),
        titleButtons: ['titlebar-minimize', 'titlebar-maximize', 'titlebar-close'].map((id) => box(document.getElementById(id))).filter(Boolean),
        renameInput: box(document.getElementById('rename-input')),
        renameButtons: ['rename-save', 'rename-cancel'].map((id) => ({ id, ...box(document.getElementById(id)) })).filter((b) => b.w),
      };
    });
  }

  pointIn(b) {
    return { x: Math.round(b.x + 1 + this.rng() * Math.max(0, b.w - 2)), y: Math.round(b.y + 1 + this.rng() * Math.max(0, b.h - 2)) };
  }

  async clickIn(b, options = {}) {
    const { x, y } = this.pointIn(b);
    await this.page.mouse.click(x, y, options);
    return `${x},${y}`;
  }

  async typeText(text) {
    // Long texts arrive as one insertion, as a paste would; short ones key by key.
    if (text.length > 40) await this.page.keyboard.insertText(text);
    else await this.page.keyboard.type(text);
  }

  async enterOrLeave() {
    const key = this.pick(['Enter', 'Enter', 'Enter', 'Escape', 'Tab', '']);
    if (key) await this.page.keyboard.press(key);
    return key || 'nothing';
  }

  // A wheel scrolls on the compositor, after the event is acknowledged; the next action waits for
  // the list to get where the wheel sends it, so that it picks from the same rows in every replay.
  async wheel(at, dy) {
    const list = this.page.locator('#tz-list');
    const moves = await list.evaluate((el, { x, y, down }) => {
      const limit = down ? el.scrollHeight - el.clientHeight : 0;
      return el.contains(document.elementFromPoint(x, y)) && Math.abs(el.scrollTop - limit) >= 1 ? el.scrollTop : null;
    }, { ...at, down: dy > 0 });
    await this.page.mouse.wheel(0, dy);
    if (moves !== null) {
      // A wheel that reaches no scroller after all (a row rebuilt under it) leaves the list where it was.
      await this.page.waitForFunction((from) => document.getElementById('tz-list').scrollTop !== from, moves, { polling: 20, timeout: 3000 })
        .catch(() => {});
    }
    await this.page.waitForFunction(() => {
      const at = [document.getElementById('tz-list').scrollTop, document.scrollingElement.scrollTop, scrollX, scrollY].join();
      const still = window.monkeyScroll === at;
      window.monkeyScroll = at;
      return still;
    }, null, { polling: 50 });
  }

  async pinnedRows() {
    return this.page.evaluate(() => [...document.querySelectorAll('.tz-row.pinned')].map((row) => row.dataset.id).sort());
  }
}

// Each action does one thing a person could do and says what it did.
const ACTION_TABLE = [
  [8, 'click a row', async (m, s) => {
    if (!s.rows.length) return 'no row to click';
    const row = m.pick(s.rows);
    return `click row ${row.tz} at ${await m.clickIn(row)}`;
  }],
  [4, 'click a pin', async (m, s) => {
    if (!s.rows.length) return 'no pin to click';
    const row = m.pick(s.rows);
    return `click pin of ${row.tz} at ${await m.clickIn(row.pin)}`;
  }],
  [5, 'right-click a row', async (m, s) => {
    if (!s.rows.length) return 'no row to right-click';
    const row = m.pick(s.rows);
    return `right-click row ${row.tz} at ${await m.clickIn(row, { button: 'right' })}`;
  }],
  [3, 'double-click a row', async (m, s) => {
    if (!s.rows.length) return 'no row to double-click';
    const row = m.pick(s.rows);
    return `double-click row ${row.tz} at ${await m.clickIn(row, { clickCount: 2 })}`;
  }],
  [6, 'a menu item', async (m, s) => {
    let items = s.items;
    let opened = '';
    if (!items.length) {
      if (!s.rows.length) return 'no row for a menu';
      const row = m.pick(s.rows);
      opened = `right-click row ${row.tz} at ${await m.clickIn(row, { button: 'right' })}, `;
      await m.run(50);
      items = (await m.scene()).items;
      if (!items.length) return opened + 'no menu';
    }
    const item = m.pick(items);
    return `${opened}click ${item.id} at ${await m.clickIn(item)}`;
  }],
  [4, 'rename through the menu', async (m, s) => {
    if (!s.rows.length) return 'no row to rename';
    const row = m.pick(s.rows);
    let done = `right-click row ${row.tz} at ${await m.clickIn(row, { button: 'right' })}`;
    await m.run(50);
    const rename = (await m.scene()).items.find((item) => item.id === 'cm-rename');
    if (!rename) return done + ', no menu';
    done += `, click cm-rename at ${await m.clickIn(rename)}`;
    await m.run(50);
    const text = m.text();
    if (m.chance(0.7)) await m.page.keyboard.press('Control+a');
    await m.typeText(text);
    return `${done}, type ${JSON.stringify(text)}, ${await m.enterOrLeave()}`;
  }],
  [2, 'a rename dialog button', async (m, s) => {
    if (!s.renameButtons.length) return 'no rename dialog';
    const button = m.pick(s.renameButtons);
    return `click ${button.id} at ${await m.clickIn(button)}`;
  }],
  [3, 'click Reset', async (m, s) => (s.reset ? `click Reset at ${await m.clickIn(s.reset)}` : 'no Reset')],
  [2, 'the title bar', async (m, s) => {
    const strip = s.titlebar ?? { x: 0, y: 0, w: s.width, h: 32 };
    const target = s.titleButtons.length && m.chance(0.4) ? m.pick(s.titleButtons) : strip;
    const clickCount = m.chance(0.3) ? 2 : 1;
    return `click title bar x${clickCount} at ${await m.clickIn(target, { clickCount })}`;
  }],
  [6, 'drag across the time', async (m, s) => {
    const area = m.chance(0.7) ? s.mainTime ?? s.dragArea : s.dragArea;
    if (!area) return 'no time to drag';
    const from = m.pointIn(area);
    const dx = m.int(601) - 300;
    const dy = m.int(41) - 20;
    const steps = 1 + m.int(10);
    const shift = m.chance(0.4);
    if (shift) await m.page.keyboard.down('Shift');
    await m.page.mouse.move(from.x, from.y);
    await m.page.mouse.down();
    await m.page.mouse.move(from.x + dx, from.y + dy, { steps });
    await m.page.mouse.up();
    if (shift) await m.page.keyboard.up('Shift');
    return `${shift ? 'shift-' : ''}drag from ${from.x},${from.y} by ${dx},${dy} in ${steps} steps`;
  }],
  [4, 'wheel over the list', async (m, s) => {
    const over = s.list ?? { x: 0, y: 0, w: s.width, h: s.height };
    const at = m.pointIn(over);
    const dy = m.pick([-3000, -400, -100, 100, 400, 3000, 20000]);
    await m.page.mouse.move(at.x, at.y);
    await m.wheel(at, dy);
    return `wheel ${dy} at ${at.x},${at.y}`;
  }],
  [14, 'a key', async (m) => {
    const key = m.pick(KEYS);
    await m.page.keyboard.press(key);
    return `press ${key}`;
  }],
  [3, 'a run of keys', async (m) => {
    const keys = Array.from({ length: 2 + m.int(6) }, () => m.pick(KEYS));
    for (const key of keys) await m.page.keyboard.press(key);
    return `press ${keys.join(' ')}`;
  }],
  [6, 'type a search', async (m, s) => {
    if (!s.search) return 'no search field';
    const at = await m.clickIn(s.search);
    const clear = m.chance(0.6);
    if (clear) await m.page.keyboard.press('Control+a');
    const text = m.text();
    await m.typeText(text);
    return `click search at ${at}${clear ? ', select all' : ''}, type ${JSON.stringify(text)}`;
  }],
  [1, 'clear the search', async (m, s) => (s.clear ? `click clear at ${await m.clickIn(s.clear)}` : 'no clear control')],
  [7, 'type a time', async (m, s) => {
    let done = '';
    if (s.mainTime) done = `click time at ${await m.clickIn(s.mainTime)}, `;
    else if (s.entry) done = `click time field at ${await m.clickIn(s.entry)}, `;
    else return 'no time to click';
    await m.run(50);
    const text = m.text();
    if (m.chance(0.8)) await m.page.keyboard.press('Control+a');
    await m.typeText(text);
    return `${done}type ${JSON.stringify(text)}, ${await m.enterOrLeave()}`;
  }],
  [2, 'a floating clock', async (m, s) => {
    if (!s.floating.length) return 'no floating clock';
    const win = m.pick(s.floating);
    if (m.chance(0.5)) return `close floating ${win.tz} at ${await m.clickIn(win.close)}`;
    const from = m.pointIn({ ...win.header, w: win.header.w - 30 });
    const to = { x: m.int(s.width), y: m.int(s.height) };
    await m.page.mouse.move(from.x, from.y);
    await m.page.mouse.down();
    await m.page.mouse.move(to.x, to.y, { steps: 3 });
    await m.page.mouse.up();
    return `drag floating ${win.tz} from ${from.x},${from.y} to ${to.x},${to.y}`;
  }],
  [3, 'click anywhere', async (m, s) => {
    const at = { x: m.int(s.width), y: m.int(s.height) };
    const button = m.pick(['left', 'left', 'right']);
    await m.page.mouse.click(at.x, at.y, { button });
    return `${button} click at ${at.x},${at.y}`;
  }],
  [1, 'resize the window', async (m) => {
    const size = m.pick(VIEWPORTS);
    await m.page.setViewportSize(size);
    return `viewport ${size.width}x${size.height}`;
  }],
  [2, 'a minute passes', async (m) => {
    await m.run(60000);
    return 'a minute passes';
  }],
  [2, 'a moment passes', async (m) => {
    const ms = m.int(2000);
    await m.run(ms);
    return `${ms} ms pass`;
  }],
  [1, 'reload', async (m) => {
    const before = await m.pinnedRows();
    await m.page.reload();
    await expect(m.page.locator('.tz-row').first()).toBeAttached();
    const after = await m.pinnedRows();
    if (JSON.stringify(after) !== JSON.stringify(before)) {
      m.note(`pins before a reload ${JSON.stringify(before)}, after it ${JSON.stringify(after)}`);
    }
    return 'reload';
  }],
];

const TOTAL_WEIGHT = ACTION_TABLE.reduce((sum, [weight]) => sum + weight, 0);

function pickAction(m) {
  let at = m.rng() * TOTAL_WEIGHT;
  for (const [weight, name, act] of ACTION_TABLE) {
    at -= weight;
    if (at < 0) return { name, act };
  }
  return { name: ACTION_TABLE[0][1], act: ACTION_TABLE[0][2] };
}

// What must hold whatever the monkey did.
async function boardProblems(page) {
  return page.evaluate(() => {
    const problems = [];
    const read = (key) => {
      const raw = localStorage.getItem(key);
      if (raw === null) return { raw };
      try {
        return { raw, value: JSON.parse(raw) };
      } catch {
        return { raw, broken: true };
      }
    };
    const pins = read('velto-pinned');
    if (pins.broken || (pins.raw !== null && !(Array.isArray(pins.value) && pins.value.every((tz) => typeof tz === 'string')))) {
      problems.push(`stored pins are not a list of names: ${pins.raw}`);
    }
    const labels = read('velto-labels');
    const labelMap = labels.value;
    if (labels.broken || (labels.raw !== null && !(labelMap !== null && typeof labelMap === 'object' && !Array.isArray(labelMap) &&
        Object.values(labelMap).every((label) => typeof label === 'string')))) {
      problems.push(`stored labels are not a map of names: ${labels.raw}`);
    }
    // The page writes only what it can read back.
    for (const key of ['velto-pinned.unreadable', 'velto-labels.unreadable']) {
      if (localStorage.getItem(key) !== null) problems.push(`the page found its own ${key.split('.')[0]} unreadable`);
    }
    const time = document.getElementById('main-time').textContent;
    if (!/^\d{1,2}:\d{2}( [ap]m)?$/.test(time)) problems.push(`the header shows ${JSON.stringify(time)}, not a time`);
    const rows = [...document.querySelectorAll('.tz-row')];
    const ids = rows.map((row) => row.dataset.id);
    const seen = new Set();
    for (const id of ids) {
      if (seen.has(id)) problems.push(`${id} is listed twice`);
      seen.add(id);
    }
    const missing = boardForTests.zones().filter((tz) => !seen.has(tz));
    if (missing.length) problems.push(`${missing.length} zones are missing from the list: ${missing.slice(0, 5).join(', ')}`);
    const pinnedRows = rows.filter((row) => row.classList.contains('pinned')).map((row) => row.dataset.id);
    const search = document.getElementById('search-input').value;
    // A search moves the rows found only through a place to the end; without one, pins lead.
    const unpinnedAbove = search.trim() === '' && rows.slice(0, pinnedRows.length).find((row) => !row.classList.contains('pinned'));
    if (unpinnedAbove) {
      const below = rows.slice(pinnedRows.length).find((row) => row.classList.contains('pinned'));
      problems.push(`pinned ${below.dataset.id} is listed below unpinned ${unpinnedAbove.dataset.id}`);
    }
    if (Array.isArray(pins.value)) {
      const shown = JSON.stringify([...pinnedRows].sort());
      const kept = JSON.stringify([...new Set(pins.value)].sort());
      if (shown !== kept) problems.push(`pinned rows ${shown} but stored pins ${kept}`);
    }
    if (labelMap && typeof labelMap === 'object') {
      for (const [tz, label] of Object.entries(labelMap)) {
        const city = document.getElementById('tz-' + tz.replace(/\//g, '-'))?.querySelector('.tz-city')?.textContent;
        if (city !== label) problems.push(`${tz} is labelled ${JSON.stringify(label)} but its row reads ${JSON.stringify(city)}`);
      }
    }
    for (const rejection of window.monkeyRejections.splice(0)) problems.push(`unhandled rejection: ${rejection}`);
    return problems;
  });
}

// The title stays the same in every process: a fresh seed is drawn in each, and only the worker's is used.
test('random input leaves the board whole', async ({ playwright }) => {
  test.setTimeout(120000 + ACTIONS * 1000);
  console.log(`monkey seed ${SEED} (replay: MONKEY_SEED=${SEED} MONKEY_ACTIONS=${ACTIONS})`);
  const rng = mulberry32(SEED);
  const pick = (list) => list[Math.floor(rng() * list.length)];
  const timezoneId = pick(REFERENCE_ZONES);
  const host = pick(HOSTS);
  const viewport = pick(VIEWPORTS);
  const startAt = AT + Math.floor(rng() * 400) * 86400000;
  const { launchOptions } = test.info().project.use;
  // Without smooth scrolling a wheel lands at once, wherever the machine's load puts the frames.
  const browser = await playwright.chromium.launch({ ...launchOptions, args: [...launchOptions.args, '--disable-smooth-scrolling'] });
  try {
    await monkeyAround(browser, { rng, timezoneId, host, viewport, startAt });
  } finally {
    await browser.close();
  }
});

async function monkeyAround(browser, { rng, timezoneId, host, viewport, startAt }) {
  const { baseURL } = test.info().project.use;
  const context = await browser.newContext({ baseURL, locale: 'en-GB', timezoneId, viewport });
  const page = await context.newPage();
  const m = new Monkey(page, rng);
  page.on('pageerror', (error) => m.note(`uncaught page error: ${error.stack ?? error.message}`));
  page.on('crash', () => m.note('the page crashed'));
  await page.addInitScript(recordRejections);
  if (host !== 'browser') await page.addInitScript(fakeShell, host);
  await openBoard(page, { at: startAt });
  const setting = `${timezoneId}, ${host}, ${viewport.width}x${viewport.height}, start ${new Date(startAt).toISOString()}`;
  console.log(`monkey setting: ${setting}`);

  const log = [];
  const report = (index, what) => `monkey seed ${SEED} (${setting}): ${what} after action #${index} of ${ACTIONS}.\n` +
    `Replay: MONKEY_SEED=${SEED} MONKEY_ACTIONS=${index + 1}\nLast actions:\n${log.slice(-10).join('\n')}`;

  for (let index = 0; index < ACTIONS; index += 1) {
    const { name, act } = pickAction(m);
    m.index = index;
    try {
      const scene = await m.scene();
      log.push(`#${index} ${await act(m, scene)}`);
      if (VERBOSE) console.log(log.at(-1));
      await m.run(50);
    } catch (error) {
      if (log.length <= index) log.push(`#${index} ${name}: failed`);
      throw new Error(report(index, `the action failed: ${error.message}`));
    }
    if ((index + 1) % BATCH === 0 || index === ACTIONS - 1) {
      await m.run(50);
      const problems = [...m.problems.splice(0), ...(await boardProblems(page))];
      expect(problems, report(index, 'the board broke')).toEqual([]);
      if ((index + 1) % 1000 === 0) console.log(`monkey seed ${SEED}: ${index + 1} actions survived so far`);
    }
  }
  console.log(`monkey seed ${SEED}: ${ACTIONS} actions survived`);
}
