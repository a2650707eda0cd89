#!/usr/bin/env node
// Loads the zone board in Debian's Chromium (1200 x 700, as the native window opens) and prints the figures of
// page_probe.js. Goals: renderList <= 25 ms; updateAll <= 0.5 ms median per scrub step, with clock-change hints
// too; search keystroke over the place index <= 5 ms median; the meeting planner with ten pins opened in
// <= 30 ms median, a scrub step with it open <= 0.5 ms.
// Needs the page suite's Playwright (scripts/setup.sh test) and a build's generated place modules (see
// tests/page/serve.mjs). Run: node bench/page_bench.mjs [--json] [--at ISO-INSTANT]
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const require = createRequire(new URL('../tests/page/package.json', import.meta.url));
const { chromium } = require('@playwright/test');

const port = 4790 + (process.pid % 100);
process.env.PAGE_PORT = String(port);
await import('../tests/page/serve.mjs');

const PLANNER_PINS = ['America/New_York', 'Asia/Tokyo', 'Europe/Berlin', 'Australia/Sydney', 'America/Los_Angeles',
  'Asia/Dubai', 'America/Sao_Paulo', 'Africa/Lagos', 'Pacific/Auckland', 'Asia/Singapore'];
const probe = await readFile(`${here}probes/page_probe.js`, 'utf8');
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--disable-quic'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1200, height: 700 }, timezoneId: 'Europe/London' });
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForFunction(() => typeof boardForTests === 'object' && boardForTests.visibleZones().length > 0 && boardForTests.loaded().clockChanges);
  // The place index loads when the search field is first focused, as when a person clicks into it.
  await page.evaluate(() => document.getElementById('search-input').dispatchEvent(new Event('focus')));
  await page.waitForFunction(() => boardForTests.loaded().places, null, { timeout: 60000 });
  const atFlag = process.argv.indexOf('--at');
  const options = atFlag >= 0 ? { at: Date.parse(process.argv[atFlag + 1]) } : {};
  const figures = await page.evaluate(`(${probe.trim()})(${JSON.stringify(options)})`);
  // The planner with the ten zones webkit_page_bench.js pins, in a page loaded again with them.
  await page.evaluate((pins) => localStorage.setItem('velto-pinned', JSON.stringify(pins)), PLANNER_PINS);
  await page.reload();
  await page.waitForFunction(() => typeof boardForTests === 'object' && boardForTests.visibleZones().length > 0);
  await page.click('#open-planner');
  await page.waitForFunction(() => boardForTests.loaded().planner && !document.getElementById('meeting-planner').hidden);
  await page.click('#open-planner');
  Object.assign(figures, await page.evaluate(`(${probe.trim()})(${JSON.stringify({ ...options, parts: ['planner'] })})`));
  if (process.argv.includes('--json')) {
    console.log(JSON.stringify(figures, null, 2));
  } else {
    const ms = (v) => `${v.toFixed(3)} ms`;
    const line = (name, s) => console.log(`${name.padEnd(48)} min ${ms(s.min)}  median ${ms(s.median)}  ` +
      `p95 ${ms(s.p95)}  max ${ms(s.max)}  (n=${s.count})`);
    console.log(`${figures.engine}; load average ${(await import('node:os')).loadavg()[0].toFixed(1)}`);
    console.log(`viewport ${figures.viewport.join(' x ')}, ${figures.zones} zones, ${figures.rowsInView} rows in view ` +
      `(${figures.hintsInView} with a clock-change hint), ` +
      `timer step ${ms(figures.timerStepMs)}`);
    console.log(`${'renderList, first rebuild after load'.padEnd(48)} ${ms(figures.renderListFirst)}`);
    line('renderList', figures.renderList);
    line('renderList + layout', figures.renderListWithLayout);
    line('updateAll per scrub step', figures.updateAllPerStep);
    line('updateAll per scrub step + layout', figures.updateAllPerStepWithLayout);
    line('updateAll per step, 100-step blocks', figures.updateAllPerStepIn100StepBlocks);
    line('search keystroke (identifiers, labels) + layout', figures.searchKeystroke);
    line('search keystroke (place index) + layout', figures.placeSearchKeystroke);
    for (const s of figures.placeSearchByQuery || []) line(`  typing "${s.query}"`, s);
    line('search keystroke (a time and a place) + layout', figures.conversionSearchKeystroke);
    for (const s of figures.conversionSearchByQuery || []) line(`  typing "${s.query}"`, s);
    console.log(`clock-change hints: from ${figures.hintsAt} to ${figures.hintsScrubbedTo}, ` +
      `${figures.hintsInViewAtStart} in view at the start, at most ${figures.mostHintsInView}`);
    line('renderList with hints', figures.renderListWithHints);
    line('updateAll per scrub step with hints', figures.updateAllPerStepWithHints);
    line('updateAll per step with hints, 100-step blocks', figures.updateAllPerStepWithHintsIn100StepBlocks);
    if (figures.hintSearchPerZone) line('clock-change search, one zone', figures.hintSearchPerZone);
    if (figures.plannerOpen) {
      line(`meeting planner opened, ${figures.plannerLines} lines`, figures.plannerOpen);
      line('updateAll per step, planner open, 100-step blocks', figures.updateAllPerStepWithPlannerIn100StepBlocks);
    }
  }
} finally {
  await browser.close();
  process.exit(0);
}
