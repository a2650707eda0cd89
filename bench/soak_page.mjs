#!/usr/bin/env node
// Soak of the page in Debian's Chromium under Playwright's clock: simulated hours of minute ticks
// and many scrub steps (mouse moves over the header, as a drag delivers them), then the formatter
// cache size and the JS heap after a forced collection, before and after. Writes JSON to stdout.
//   node bench/soak_page.mjs [hours, default 48] [scrub steps, default 100000]
import { createRequire } from 'node:module';

const require = createRequire(new URL('../tests/page/package.json', import.meta.url));
const { chromium } = require('@playwright/test');

const hours = Number(process.argv[2] || 48);
const scrubSteps = Number(process.argv[3] || 100000);
const port = 4890 + (process.pid % 100);
process.env.PAGE_PORT = String(port);
const log = console.log;
console.log = (...args) => console.error(...args); // the page server's greeting stays off stdout
await import('../tests/page/serve.mjs');

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--no-first-run', '--js-flags=--expose-gc'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1200, height: 700 }, timezoneId: 'Europe/London' });
  await page.clock.install({ time: new Date('2025-03-29T12:00:00Z') });
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForFunction(() => typeof boardForTests === 'object' && boardForTests.visibleZones().length > 0);
  const cdp = await page.context().newCDPSession(page);

  const measure = async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    const { usedSize } = await cdp.send('Runtime.getHeapUsage');
    const cache = await page.evaluate(() => {
      const perZone = new Map();
      const keys = boardForTests.formatterKeys();
      for (const key of keys) {
        const zone = key.slice(0, key.indexOf('-{'));
        perZone.set(zone, (perZone.get(zone) || 0) + 1);
      }
      const most = Math.max(0, ...perZone.values());
      const busiest = [...perZone].find(([, n]) => n === most)?.[0];
      return { size: keys.length, most, busiestKeys: keys.filter((k) => k.startsWith(busiest + '-{')),
        baseDate: new Date(boardForTests.baseTime()).toISOString() };
    });
    return { heap: usedSize, formatters: cache.size, perZone: cache.most, busiestKeys: cache.busiestKeys, baseDate: cache.baseDate };
  };

  // Scrub in blocks: each block is a burst of moves within one frame, then the frame runs.
  const scrub = async (steps) => {
    const box = await page.locator('#drag-area').boundingBox();
    box.x += box.width / 2;
    box.y += box.height / 2;
    await page.mouse.move(box.x, box.y);
    await page.mouse.down();
    for (let done = 0; done < steps; done += 100) {
      await page.evaluate(([n, first]) => {
        for (let i = 0; i < n; i++) {
          // Back and forth, 2 px a step, so the base time wanders and comes back.
          const phase = (first + i) % 400;
          const x = 300 + 2 * (phase < 200 ? phase : 400 - phase);
          window.dispatchEvent(new MouseEvent('mousemove', { clientX: x, clientY: 100 }));
        }
      }, [Math.min(100, steps - done), done]);
      await page.clock.runFor(16);
    }
    await page.mouse.up();
  };

  // A first hour and a first thousand steps fill the caches before the baseline is taken.
  await page.clock.runFor(60 * 60 * 1000);
  await scrub(1000);
  const before = await measure();
  const samples = [{ hours: 1, ...before }];
  for (let hour = 2; hour <= hours; hour++) {
    await page.clock.runFor(60 * 60 * 1000);
    if (hour % 6 === 0) samples.push({ hours: hour, ...(await measure()) });
  }
  await scrub(scrubSteps);
  const after = await measure();
  samples.push({ hours, scrubbed: scrubSteps, ...after });
  log(JSON.stringify({
    minutes: hours * 60, scrubSteps, zones: await page.evaluate(() => boardForTests.zones().length),
    heapBefore: before.heap, heapAfter: after.heap,
    formattersBefore: before.formatters, formattersAfter: after.formatters,
    perZoneBefore: before.perZone, perZoneAfter: after.perZone, busiestKeys: after.busiestKeys, samples,
  }, null, 2));
} finally {
  await browser.close();
  process.exit(0);
}
