// The page's own timings in WebKitGTK and Chromium (bench/probes/page_probe.js).
import { fixed, json } from './figures.mjs';

export function pageFigures() {
  const page = { WebKitGTK: json('page_webkit.json'), Chromium: json('page_chromium.json') };
  const pageFigure = (engine, key, field = 'median') => (page[engine]?.[key] ? page[engine][key][field] : NaN);
  return { page, pageFigure };
}

// Start-up inside the page, from the automation build's navigation timings.
export function writePageStart({ say, table }, { page }) {
  const pageStart = page.WebKitGTK?.startup;
  if (pageStart) {
    say('### Start-up inside the page (WebKitGTK)');
    say();
    say('Milliseconds from the start of the page\'s navigation, in the automation build under WebDriver (one start). The');
    say('modules have run when DOMContentLoaded ends; the list is built by the load event\'s handler, so the load event\'s');
    say('span is the first renderList. The engine keeps no resource timings for our scheme, so fonts have no figure.');
    say();
    const ms = (v) => (v === null || v === undefined ? '-' : fixed(v, 1));
    table(['document received', 'parsed (interactive)', 'DOMContentLoaded end', 'first contentful paint',
      'load event start', 'load event end (list built)'], [[ms(pageStart.responseEnd), ms(pageStart.domInteractive),
      ms(pageStart.domContentLoaded), ms(pageStart.firstContentfulPaint), ms(pageStart.loadStart), ms(pageStart.loadEnd)]]);
  }

}

export function writePage({ say, table }, { page }) {
  say('## The page in both engines');
  say();
  say('`bench/probes/page_probe.js` evaluated in the loaded page: WebKitGTK through a WebDriver session on our');
  say('automation build (its own 1200 x 700 window at app://localhost/), Chromium through Playwright at');
  say('1200 x 700. Milliseconds; "+ layout" forces layout after the call.');
  say();
  const pageRows = [];
  for (const [key, name] of [['renderList', 'renderList'], ['renderListWithLayout', 'renderList + layout'],
    ['updateAllPerStep', 'updateAll per scrub step'], ['updateAllPerStepWithLayout', 'updateAll per step + layout'],
    ['updateAllPerStepIn100StepBlocks', 'updateAll per step, 100-step blocks'],
    ['searchKeystroke', 'search keystroke + layout'],
    ['searchKeystrokeWithPlaces', 'the same keystrokes, place index loaded'],
    ['placeSearchKeystroke', 'search keystroke over the place index + layout'],
    ['conversionSearchKeystroke', 'search keystroke, a time and a place + layout'],
    ['placeFinderAlone', 'place finder alone, per keystroke'],
    ['renderListWithHints', 'renderList, hints in view'],
    ['updateAllPerStepWithHints', 'updateAll per scrub step, hints in view'],
    ['updateAllPerStepWithHintsWithLayout', 'updateAll per step + layout, hints in view'],
    ['updateAllPerStepWithHintsIn100StepBlocks', 'updateAll per step, hints in view, 100-step blocks'],
    ['hintSearchPerZone', 'a zone\'s first clock-change search'],
    ['plannerOpen', 'meeting planner opened, 10 pins + layout'],
    ['updateAllPerStepWithPlanner', 'updateAll per scrub step, planner open'],
    ['updateAllPerStepWithPlannerIn100StepBlocks', 'updateAll per step, planner open, 100-step blocks']]) {
    for (const engine of ['WebKitGTK', 'Chromium']) {
      if (!page[engine]?.[key]) continue;
      const s = page[engine][key];
      pageRows.push([name, engine, String(s.count), fixed(s.median, 3), fixed(s.p95, 3), fixed(s.max, 3)]);
    }
  }
  for (const engine of ['WebKitGTK', 'Chromium']) {
    const first = page[engine]?.renderListFirst;
    if (first !== undefined) pageRows.push(['renderList, first rebuild after load', engine, '1', fixed(first, 3), '', '']);
  }
  table(['figure', 'engine', 'samples', 'median', 'p95', 'max'], pageRows);
  for (const engine of ['WebKitGTK', 'Chromium']) {
    if (page[engine]) {
      say(`${engine}: ${page[engine].engine}; ${page[engine].zones} zones, ${page[engine].rowsInView} rows in view, ` +
        `timer step ${fixed(page[engine].timerStepMs, 3)} ms.`);
      say();
    }
  }

  say('"search keystroke" types `america/new york` letter by letter with the identifier-and-label rule alone, as');
  say('this figure has always been taken (the place finder set aside for it), then again with the place index');
  const byQuery = (engine) => page[engine]?.placeSearchByQuery || [];
  const queries = [...new Set(['WebKitGTK', 'Chromium'].flatMap((e) => byQuery(e).map((s) => s.query)))];
  say('loaded. "over the place index" types ' + (queries.map((q) => `\`${q}\``).join(', ') || 'its queries') + ',');
  say('(a city, a city written with an accent, a country, an abbreviation, an offset), each from an empty field,');
  say('after the benchmark has focused the search field and waited for the index to load, as a first click into it');
  say('does. Each query is typed five times over, and the list emptied of the last query is laid out before the');
  say('first letter, so the first keystroke\'s figure is that letter\'s own work. "place finder alone" calls the');
  say('finder on the same prefixes without the rows it shows or hides.');
  say();
  if (queries.length) {
    say('Keystrokes over the place index by query, median / p95 ms:');
    say();
    table(['query', 'keystrokes', 'WebKitGTK', 'Chromium'], queries.map((q) => {
      const of = (e) => byQuery(e).find((s) => s.query === q);
      const cell = (e) => (of(e) ? `${fixed(of(e).median, 2)} / ${fixed(of(e).p95, 2)}` : '-');
      return [`\`${q}\``, String((of('WebKitGTK') || of('Chromium')).count), cell('WebKitGTK'), cell('Chromium')];
    }));
  }

  const hintRun = page.WebKitGTK || page.Chromium;
  if (hintRun?.hintsAt) {
    const range = (iso) => iso.slice(0, 16).replace('T', ' ');
    const engines = ['WebKitGTK', 'Chromium'].filter((e) => page[e]);
    say(`Clock-change hints: the "hints in view" figures start at ${range(hintRun.hintsAt)} UTC, when the row of Adak`);
    say(`(third in a fresh list) shows its hint, and scrub on across its change to ${range(hintRun.hintsScrubbedTo)} UTC. Hints`);
    say('in view at the start / at most while scrubbing: ' +
      engines.map((e) => `${e} ${page[e].hintsInViewAtStart} / ${page[e].mostHintsInView}`).join(', ') + '. The other');
    say('figures start at the current instant, with ' + engines.map((e) => `${page[e].hintsInView} (${e})`).join(' and ') +
      ' hints in view after their scrub.');
    say('WebKit\'s timer steps by 1 ms, so its single-step medians read 0 or 1: its 100-step blocks are the figure to');
    say('read. A scrub step with hints costs a cached lookup per row in view; a zone\'s first search (four weeks of');
    say('daily offset readings plus the narrowing of each change) is paid once per zone until the base time leaves');
    say('that four-week window.');
    say();
  }

}
