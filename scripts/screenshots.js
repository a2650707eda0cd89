#!/usr/bin/env node
// Makes the pictures in data/screenshots from the real window: the automation build on a private
// Xvfb display with a window manager, driven over WebDriver and the real pointer, its pixels read
// from the X server. The machine's zone, the pins, the labels and the instant shown are fixed, so a
// run after a change differs only where the change shows.
//   node scripts/screenshots.js BUILD_DIR OUT_DIR
const fs = require('node:fs');
const path = require('node:path');
const { startXSession } = require('../tests/native/support/x_session');
const { startDriver, newSession } = require('../tests/native/support/webdriver');
const { findWindows, geometry, windowImage, x } = require('../tests/native/support/x_window');
const { encodePng } = require('./png');

const ZONE = 'Europe/Berlin';
// A Wednesday afternoon in Berlin, four days before its clocks go forward. It lies in the past, so
// the header never calls it today and a later change of law cannot move it.
const INSTANT = Date.parse('2026-03-25T13:30:00Z');
const PINS = ['America/Los_Angeles', 'America/New_York', 'Europe/London', 'Asia/Kolkata', 'Asia/Singapore',
  'Asia/Tokyo', 'Australia/Sydney'];
const LABELS = { 'Asia/Kolkata': 'Bengaluru office' };
// The window's size, which the metainfo gives for every picture.
const WIDTH = 1200;
const HEIGHT = 700;

const scenes = [
  { file: 'board.png', show: async () => {} },
  {
    file: 'planner.png',
    show: async (page, pointer) => {
      await pointer.click('#open-planner');
      await until(page, "boardForTests.loaded().planner && !document.getElementById('meeting-planner').hidden",
        'the meeting planner did not open');
    },
  },
];

async function until(page, condition, failure) {
  for (let i = 0; !(await page.execute(`return ${condition}`)); i++) {
    if (i > 600) throw new Error(failure);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The real pointer on the display: a click lands on the centre of an element of the page.
function pointerOn(page, env, id) {
  const move = (left, top) => x(env, 'xdotool', ['mousemove', String(Math.round(left)), String(Math.round(top))]);
  return {
    async click(selector) {
      const box = geometry(env, id);
      const [left, top] = await page.execute(`const r = document.querySelector(arguments[0]).getBoundingClientRect();
        return [r.x + r.width / 2, r.y + r.height / 2];`, selector);
      move(box.x + left, box.y + top);
      x(env, 'xdotool', ['click', '1']);
    },
    // The far corner of the display, outside the window, so that nothing shows its hover look.
    away: () => move(1919, 1079),
  };
}

// The board drawn at the fixed instant: two animation frames after the change.
function showInstant(page) {
  return page.executeAsync(`const done = arguments[arguments.length - 1];
    boardForTests.setBaseTime(arguments[0]);
    requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`, INSTANT);
}

// The window's pixels once they stop changing from one reading to the next.
async function settledImage(env, id) {
  let last = null;
  for (let i = 0; i < 100; i++) {
    const image = windowImage(env, id);
    const pixels = image.rgb();
    if (last && pixels.equals(last)) return { width: image.width, height: image.height, pixels };
    last = pixels;
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  throw new Error('the window kept changing');
}

async function main() {
  const [build, out] = process.argv.slice(2).map((p) => path.resolve(p));
  if (!build || !out) throw new Error('usage: screenshots.js BUILD_DIR OUT_DIR');
  fs.mkdirSync(out, { recursive: true });
  const xs = await startXSession();
  const env = { ...xs.env, TZ: ZONE, LANG: 'C.UTF-8', GSETTINGS_BACKEND: 'memory' };
  let driver;
  let page;
  try {
    driver = await startDriver(env);
    page = await newSession(driver.base, path.join(build, 'host', 'horalo-automation'));
    await page.navigate('app://localhost/');
    await until(page, "typeof boardForTests === 'object'", 'the board did not load');
    await page.execute(`localStorage.setItem('velto-pinned', JSON.stringify(arguments[0]));
      localStorage.setItem('velto-labels', JSON.stringify(arguments[1])); return true;`, PINS, LABELS);
    for (const scene of scenes) {
      await page.navigate('app://localhost/');
      await until(page, `typeof boardForTests === 'object' && boardForTests.visibleZones().length > 0
        && boardForTests.loaded().clockChanges && document.fonts.status === 'loaded'`, 'the board did not load');
      const id = findWindows(env, 'horalo')[0];
      const pointer = pointerOn(page, env, id);
      await showInstant(page);
      await scene.show(page, pointer);
      pointer.away();
      let image = await settledImage(env, id);
      // The minute tick moves the base time on at a minute's turn; a picture taken across one is
      // taken again.
      while (await page.execute('return boardForTests.baseTime()') !== INSTANT) {
        await showInstant(page);
        image = await settledImage(env, id);
      }
      if (image.width !== WIDTH || image.height !== HEIGHT) {
        throw new Error(`the window is ${image.width} x ${image.height}, not ${WIDTH} x ${HEIGHT}`);
      }
      fs.writeFileSync(path.join(out, scene.file), encodePng(image.width, image.height, image.pixels));
      console.log(`screenshots: wrote ${path.join(out, scene.file)}`);
    }
  } finally {
    if (page) await page.close().catch(() => {});
    driver?.stop();
    await xs.stop();
  }
}

main().catch((error) => {
  console.error(`screenshots: ${error.message}`);
  process.exit(1);
});
