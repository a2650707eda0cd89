import { execFileSync } from 'node:child_process';
import { expect } from '@playwright/test';

// The system tz database, read through date(1): the independent oracle for every zone text.
export function tzDate(zone, epochMs, format) {
  return execFileSync('date', ['-d', `@${Math.floor(epochMs / 1000)}`, `+${format}`], {
    env: { TZ: zone, LC_ALL: 'C', PATH: process.env.PATH },
  }).toString().trim();
}

// Offset from UTC in minutes, from date's %z (+0530, -0330).
export function tzOffsetMinutes(zone, epochMs) {
  const z = tzDate(zone, epochMs, '%z');
  const sign = z[0] === '-' ? -1 : 1;
  return sign * (Number(z.slice(1, 3)) * 60 + Number(z.slice(3, 5)));
}

/**
 * Opens the board with the page clock paused at `at` (ms since the epoch).
 * storage: entries put into local storage before the first load only (a reload keeps what the page wrote).
 * touchHost: true for a fake touch host that records haptic pulses; { sheetIndex } adds an action sheet.
 * bridge: true for a fake native bridge that records window operations.
 * desktop: true for a fake native shell with a desktop module too (see desktopShell).
 */
export async function openBoard(page, { at, storage, touchHost, bridge, desktop, init } = {}) {
  if (storage) {
    await page.addInitScript((entries) => {
      if (sessionStorage.getItem('seeded')) return;
      sessionStorage.setItem('seeded', '1');
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }, storage);
  }
  if (touchHost) {
    await page.addInitScript((options) => {
      window.pulses = [];
      window.sheetCalls = [];
      const plugins = {
        Haptics: { impact: ({ style }) => { window.pulses.push(style); return Promise.resolve(); } },
      };
      if (options.sheetIndex !== undefined) {
        plugins.ActionSheet = {
          showActions: (request) => {
            window.sheetCalls.push(request);
            return Promise.resolve({ index: options.sheetIndex });
          },
        };
      }
      window.Capacitor = { Plugins: plugins };
    }, typeof touchHost === 'object' ? touchHost : {});
  }
  if (bridge) {
    await page.addInitScript(() => {
      window.windowOps = [];
      const record = (op) => () => { window.windowOps.push(op); return Promise.resolve(); };
      const handle = Object.freeze({
        minimize: record('minimize'),
        toggleMaximize: record('toggleMaximize'),
        close: record('close'),
        startDragging: record('startDragging'),
      });
      Object.defineProperty(window, 'skiff', {
        value: Object.freeze({
          window: Object.freeze({ current: () => handle }),
          invoke: (op) => Promise.reject(new Error(`Command ${op} not allowed by ACL`)),
        }),
        writable: false,
        configurable: false,
      });
    });
  }
  if (desktop) await page.addInitScript(desktopShell);
  if (init) await page.addInitScript(init);
  if (at !== undefined) {
    // The installed clock runs in real time until paused; a minute's lead keeps pauseAt in the
    // future however slowly a busy machine gets there.
    await page.clock.install({ time: at - 60000 });
    await page.clock.pauseAt(at);
  }
  await page.goto('/');
  await expect(page.locator('.tz-row').first()).toBeAttached();
}

// A native shell whose desktop module answers what the test set before the page loads:
// window.desktopClock for the clock format ('fails' fails the call; 'late' answers only when
// window.releaseAnswer is called), window.machineZone for the machine's zone ('late' never answers;
// 'held' answers with the name given to window.answerZone(name)),
// window.waitingRequest for the launcher's request that opened the window and window.clockSets for
// the count of the clock's jumps (0 unless set; 'fails' fails the call). The shell's events are sent
// by window.announceClockFormat(value), window.announceZone(name), window.sendLauncherRequest(detail)
// and window.announceClockSet(count).
function desktopShell() {
  const listeners = { clock: [], zone: [], launcher: [], clockSet: [] };
  const announce = (kind) => (value) => listeners[kind].forEach((listener) => listener(value));
  window.announceClockFormat = announce('clock');
  window.announceZone = announce('zone');
  window.sendLauncherRequest = announce('launcher');
  window.announceClockSet = announce('clockSet');
  const late = new Promise((resolve) => { window.releaseAnswer = resolve; });
  const heldZone = new Promise((resolve) => { window.answerZone = resolve; });
  const handle = Object.freeze({
    minimize: () => Promise.resolve(), toggleMaximize: () => Promise.resolve(),
    close: () => Promise.resolve(), startDragging: () => Promise.resolve(),
  });
  Object.defineProperty(window, 'skiff', {
    value: Object.freeze({
      invoke: (op) => Promise.reject(`Command ${op} not allowed by ACL`),
      window: Object.freeze({ current: () => handle }),
      desktop: Object.freeze({
        clockFormat: () => {
          if (window.desktopClock === 'fails') return Promise.reject('the call failed');
          return window.desktopClock === 'late' ? late : Promise.resolve(window.desktopClock);
        },
        onClockFormatChanged: (listener) => { listeners.clock.push(listener); },
        timeZone: () => {
          if (window.machineZone === 'held') return heldZone;
          return window.machineZone === 'late' ? new Promise(() => {}) : Promise.resolve(window.machineZone);
        },
        onTimeZoneChanged: (listener) => { listeners.zone.push(listener); },
        launcherRequest: () => Promise.resolve(window.waitingRequest ?? null),
        onLauncherRequest: (listener) => { listeners.launcher.push(listener); },
        clockSets: () => (window.clockSets === 'fails' ? Promise.reject('the call failed')
          : Promise.resolve(window.clockSets === undefined ? 0 : window.clockSets)),
        onClockSet: (listener) => { listeners.clockSet.push(listener); },
      }),
    }),
    writable: false,
    configurable: false,
  });
}

// The zone id this engine lists among several spellings of one zone (engines keep old or new names).
export async function listedZone(page, ...names) {
  const found = await page.evaluate((candidates) => candidates.find((z) => boardForTests.zones().includes(z)), names);
  if (!found) throw new Error(`none of ${names.join(', ')} is listed by the engine`);
  return found;
}

export function rowId(tz) {
  return 'tz-' + tz.replaceAll('/', '-');
}

// Brings a row into view and waits for the visibility tracking to fill it.
export async function showRow(page, tz) {
  const id = rowId(tz);
  await page.evaluate((rid) => document.getElementById(rid).scrollIntoView({ block: 'center' }), id);
  await expect(page.locator(`#time-${id}`)).not.toHaveText('--:--');
  return readRow(page, tz);
}

export async function readRow(page, tz) {
  return page.evaluate((rid) => {
    const text = (prefix) => document.getElementById(prefix + rid).textContent;
    const icon = document.getElementById('icon-' + rid).querySelector('svg');
    const row = document.getElementById(rid);
    return {
      time: text('time-'),
      date: text('date-'),
      day: text('day-'),
      offset: text('offset-'),
      icon: icon ? (icon.querySelector('circle') ? 'sun' : 'moon') : '',
      region: row.querySelector('.tz-name').textContent,
      city: row.querySelector('.tz-city').textContent,
      pinned: row.classList.contains('pinned'),
    };
  }, rowId(tz));
}

export async function baseTime(page) {
  return page.evaluate(() => boardForTests.baseTime());
}

export async function pulses(page) {
  return page.evaluate(() => window.pulses.splice(0));
}

// Runs the animation frames the page has asked for.
export async function nextFrames(page) {
  await page.clock.runFor(50);
}

export async function stored(page, key) {
  return page.evaluate((k) => localStorage.getItem(k), key);
}

// Right-clicks a zone row (desktop mode) and lets the menu finish opening.
export async function openMenu(page, tz, position) {
  await page.locator(`#${rowId(tz)}`).click({ button: 'right', position });
  await nextFrames(page);
  await expect(page.locator('#custom-cm')).toHaveClass(/active/);
}

// Pops a zone out into a floating window by a double click on its row (desktop mode).
export async function popOut(page, tz, position = { x: 400, y: 30 }) {
  await page.locator(`#${rowId(tz)}`).dblclick({ position });
  await nextFrames(page);
}

export async function openRenameFor(page, tz) {
  await openMenu(page, tz);
  await page.locator('#cm-rename').click();
  await nextFrames(page);
  await expect(page.locator('#rename-overlay')).toHaveClass(/active/);
}

export async function firstRows(page, count) {
  return page.evaluate((n) => [...document.querySelectorAll('.tz-row')].slice(0, n).map((row) => row.dataset.id), count);
}

export async function shownRows(page) {
  return page.evaluate(() => [...document.querySelectorAll('.tz-row')]
    .filter((row) => row.style.display !== 'none').map((row) => row.dataset.id));
}

export function collectPageErrors(page) {
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  return errors;
}
