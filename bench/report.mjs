#!/usr/bin/env node
// Turns the raw figures in bench/out/ into the printed table, bench/results.md and
// bench/results.png (gnuplot). Run by bench/run; run alone it redraws from the last figures.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('..', import.meta.url));
const out = `${root}bench/out/`;
const read = (name) => (existsSync(out + name) ? readFileSync(out + name, 'utf8') : '');
const json = (name) => (read(name) ? JSON.parse(read(name)) : null);
// Soak and fuzz figures come from commands of their own, often older than this run: say when.
const recorded = (name) => `(recorded ${statSync(out + name).mtime.toISOString().slice(0, 16).replace('T', ' ')} UTC)`;

const median = (values) => {
  const sorted = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  if (!sorted.length) return NaN;
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const fixed = (v, digits = 1) => (Number.isFinite(v) ? v.toFixed(digits) : 'n/a');
const verdict = (value, goal) => (Number.isFinite(value) ? (value <= goal ? 'met' : 'missed') : 'n/a');

const lines = [];
const say = (text = '') => lines.push(text);
const table = (head, rows) => {
  say(`| ${head.join(' | ')} |`);
  say(`|${head.map(() => '---').join('|')}|`);
  for (const row of rows) say(`| ${row.join(' | ')} |`);
  say();
};

say('# Benchmark results');
say();
say('Written by `bench/run`; figures only, nothing is asserted. The machine is shared with other');
say('builds and tests while this runs, so single figures are noisy: compare the medians and the ratios');
say('measured side by side in the same run.');
say();
say('```');
say(read('machine.txt').trim());
say('```');
say();

// Start-up and memory.
const starts = read('start.jsonl').trim().split('\n').filter(Boolean).map((l) => JSON.parse(l));
const programs = ['horalo', 'bare_webview', 'bare_tuned', 'bare_tuned_static', 'minibrowser', 'gnome_clocks', 'gnome_clocks_cairo'];
const labels = {
  horalo: 'Horalo (shipped executable)',
  bare_webview: 'bare WebKitGTK window',
  bare_tuned: 'bare window, Horalo\'s engine settings',
  bare_tuned_static: 'the same, on a static page of rows (no script, no web font)',
  minibrowser: 'MiniBrowser',
  gnome_clocks: 'gnome-clocks (GTK 4, GL renderer)',
  gnome_clocks_cairo: 'gnome-clocks, cairo renderer',
};
// dbus-run-session and the bus it starts for gnome-clocks: the desktop's, left out of the sums.
const sessionBus = ['dbus-run-sessio', 'dbus-daemon'];
const of = (program, key) => starts.filter((s) => s.program === program && s.result && s.result.painted_ms > 0)
  .map((s) => s.result[key]);
const startMedian = Object.fromEntries(programs.map((p) => [p, median(of(p, 'painted_ms'))]));
const windowMedian = Object.fromEntries(programs.map((p) => [p, median(of(p, 'window_ms'))]));
const pssMedian = Object.fromEntries(programs.map((p) => [p, median(of(p, 'pss_peak_kb')) / 1024]));
const runs = Object.fromEntries(programs.map((p) => [p, of(p, 'painted_ms').length]));
const rounds = Math.max(0, ...programs.map((p) => starts.filter((s) => s.program === p).length));

say('## Start-up to the first painted list, and peak memory');
say();
say(`${rounds} rounds, each starting Horalo, the bare window, the bare window with Horalo\'s engine settings (no GPU`);
say('compositing, smallest cache model, no JIT) on our page and on `bench/static_list.html`, thirty rows of plain text that');
say('show what the engine costs before any page of ours, MiniBrowser and the desktop\'s own clock app, gnome-clocks, twice (GTK 4\'s');
say('default GL renderer and its cairo renderer) in turn, every start with a fresh profile, under Xvfb with openbox.');
say('Time runs from fork until the lower half of the window shows rows of text (`bench/start_probe.c` reads the');
say('window\'s pixels every 5 ms); memory is the peak PSS summed over the program and all its descendants (WebKit\'s');
say('web and network processes) until 2 s after that paint.');
say();
say('gnome-clocks is detected the same way: it starts with ten world clocks set (`bench/gnome_clocks_world.keyfile`,');
say('through GSettings\' keyfile backend), so its window opens on a list of clock rows as Horalo\'s opens on its zone');
say('list; with no clocks set it would show only an empty-state picture, which no list test can see. It runs under');
say('`dbus-run-session`; that bus and its daemon are the desktop\'s and are left out of its sum (their PSS is shown');
say('below), and accessibility is off (`GTK_A11Y=none`), as Horalo here has no bus to reach it either. Xvfb has no');
say('GPU, so GTK 4\'s GL renderer runs on Mesa\'s software rasteriser (llvmpipe), which costs time and memory that');
say('a desktop with a GPU spends elsewhere; the cairo row paints in software as Horalo\'s web view does. Read the');
say('two gnome-clocks rows as a range.');
say();
table(['program', 'runs', 'window shown, median ms', 'list painted, median ms', 'peak PSS, median MiB'],
  programs.map((p) => [labels[p], String(runs[p]), fixed(windowMedian[p], 0), fixed(startMedian[p], 0), fixed(pssMedian[p])]));
// Where the memory is, 2 s after the paint: the program's own process and WebKit's two.
const part = (program, pick) => median(starts.filter((s) => s.program === program && s.result && s.result.settled)
  .map((s) => pick(s.result.settled)) .filter((v) => v !== undefined)) / 1024;
const own = (settled) => Object.entries(settled).find(([name]) => !name.startsWith('WebKit') && !sessionBus.includes(name))?.[1];
const bus = (settled) => (sessionBus.some((name) => name in settled) ?
  sessionBus.reduce((sum, name) => sum + (settled[name] || 0), 0) : undefined);
const dash = (v) => (Number.isFinite(v) ? fixed(v) : '-');
say('PSS by process 2 s after the paint, medians in MiB (the program\'s own process, WebKit\'s web process,');
say('its network process, and the session bus left out of the sum):');
say();
table(['program', 'own process', 'WebKitWebProcess', 'WebKitNetworkProcess', 'session bus, left out'], programs.map((p) => [labels[p],
  dash(part(p, own)), dash(part(p, (s) => s.WebKitWebProces)), dash(part(p, (s) => s.WebKitNetworkPr)), dash(part(p, bus))]));
const ratio = (a, b) => a / b;
const startVsBare = ratio(startMedian.horalo, startMedian.bare_webview);
const startVsMini = ratio(startMedian.horalo, startMedian.minibrowser);
const pssVsBare = ratio(pssMedian.horalo, pssMedian.bare_webview);
const pssVsMini = ratio(pssMedian.horalo, pssMedian.minibrowser);
const startVsTuned = ratio(startMedian.horalo, startMedian.bare_tuned);
const pssVsTuned = ratio(pssMedian.horalo, pssMedian.bare_tuned);
const startVsClocks = ratio(startMedian.horalo, startMedian.gnome_clocks);
const pssVsClocks = ratio(pssMedian.horalo, pssMedian.gnome_clocks);
const startVsClocksCairo = ratio(startMedian.horalo, startMedian.gnome_clocks_cairo);
const pssVsClocksCairo = ratio(pssMedian.horalo, pssMedian.gnome_clocks_cairo);
const floorStartVsClocksCairo = ratio(startMedian.bare_tuned_static, startMedian.gnome_clocks_cairo);
const floorPssVsClocksCairo = ratio(pssMedian.bare_tuned_static, pssMedian.gnome_clocks_cairo);

const page = { WebKitGTK: json('page_webkit.json'), Chromium: json('page_chromium.json') };
const pageFigure = (engine, key, field = 'median') => (page[engine]?.[key] ? page[engine][key][field] : NaN);
const places = json('place_sizes.json');

const asset = read('asset_bench.txt');
// Worst Get ratio in each section of asset_bench's output (one per allocator setting).
const getSections = asset.split(/\n(?=Get beside)/).filter((part) => part.startsWith('Get beside')).map((part) => ({
  heading: part.split('\n')[0].replace(/^Get beside BrotliDecoderDecompress,?\s*/, '').replace(/\s*\(.*$/, '') || 'as built',
  worst: Math.max(...[...part.matchAll(/^(\/\S+)\s+\d+\s+\d+\s+\d+\s+\d+\s+([\d.]+)x/gm)].map((m) => Number(m[2]))),
}));
const resolveNs = [...asset.matchAll(/^(\/\S*)\s+(\/\S+)\s+(\d+)\s+\d+\s+\d+$/gm)]
  .filter((m) => !m[1].includes('KB')).map((m) => Number(m[3]));
const stripped = Number((read('exe_size.txt').match(/(\d+) bytes stripped/) || [])[1]);

// Memory by kind of mapping a few seconds after start (bench/memory_breakdown.sh).
const breakdown = read('memory_breakdown.jsonl').trim().split('\n').filter(Boolean).map((line) => JSON.parse(line));
if (breakdown.length) {
  say('### Where the memory goes');
  say();
  say('PSS / private MiB by process and kind of mapping, ' + `${breakdown[0].settle_s || 6} s after start, one start each ` +
    `(\`bench/memory_breakdown.sh\`). The bare window on an empty page is what the engine costs before any page of ours.`);
  say('Private bytes of a library are its relocated data and the code only that process has run.');
  say();
  const order = ['engine libraries', 'GL driver (Mesa, LLVM)', 'GTK, GLib, cairo, fonts', 'other libraries',
    'anonymous (JS heap, DOM, engine caches)', 'malloc heap', 'shared images (X, memfd)', 'other'];
  const kinds = [...new Set(breakdown.flatMap((b) => Object.values(b.processes).flatMap((k) => Object.keys(k))))]
    .filter((k) => k !== 'started_ms')
    .sort((a, b) => order.indexOf(a) - order.indexOf(b));
  const mib = (kb) => fixed(kb / 1024, 1);
  const rows = [];
  for (const { program, processes } of breakdown) {
    for (const [name, { started_ms: started, ...sums }] of Object.entries(processes)) {
      const total = Object.values(sums).reduce((t, v) => ({ pss: t.pss + v.pss_kb, own: t.own + v.private_kb }), { pss: 0, own: 0 });
      rows.push([`${program}: ${name}`, started === undefined ? '-' : `${started}`, `${mib(total.pss)} / ${mib(total.own)}`,
        ...kinds.map((k) => (sums[k] ? `${mib(sums[k].pss_kb)} / ${mib(sums[k].private_kb)}` : '-'))]);
    }
  }
  table(['process', 'started, ms after the first', 'total', ...kinds], rows);
}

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

say('## Goals');
say();
const goals = [
  ['start-up vs bare WebKitGTK window', `${fixed(startVsBare, 2)}x`, '<= 1.1x', verdict(startVsBare, 1.1)],
  ['start-up vs MiniBrowser', `${fixed(startVsMini, 2)}x`, '<= 1.0x', verdict(startVsMini, 1.0)],
  ['peak memory vs bare WebKitGTK window', `${fixed(pssVsBare, 2)}x`, '<= 1.05x', verdict(pssVsBare, 1.05)],
  ['peak memory vs MiniBrowser', `${fixed(pssVsMini, 2)}x`, '<= 0.85x', verdict(pssVsMini, 0.85)],
  ['start-up vs bare window with the same engine settings', `${fixed(startVsTuned, 2)}x`, '-', ''],
  ['peak memory vs bare window with the same engine settings', `${fixed(pssVsTuned, 2)}x`, '-', ''],
  ['start-up vs gnome-clocks (GL renderer)', `${fixed(startVsClocks, 2)}x`, '<= 1.2x', verdict(startVsClocks, 1.2)],
  ['peak memory vs gnome-clocks (GL renderer)', `${fixed(pssVsClocks, 2)}x`, '<= 1.3x', verdict(pssVsClocks, 1.3)],
  ['start-up vs gnome-clocks (cairo renderer)', `${fixed(startVsClocksCairo, 2)}x`, '<= 1.2x', verdict(startVsClocksCairo, 1.2)],
  ['peak memory vs gnome-clocks (cairo renderer)', `${fixed(pssVsClocksCairo, 2)}x`, '<= 1.3x', verdict(pssVsClocksCairo, 1.3)],
  ['the engine alone on a static page vs gnome-clocks (cairo): start-up', `${fixed(floorStartVsClocksCairo, 2)}x`, '-', ''],
  ['the engine alone on a static page vs gnome-clocks (cairo): peak memory', `${fixed(floorPssVsClocksCairo, 2)}x`, '-', ''],
];
for (const engine of ['WebKitGTK', 'Chromium']) {
  const render = pageFigure(engine, 'renderList');
  const step = pageFigure(engine, 'updateAllPerStep');
  const key = pageFigure(engine, 'searchKeystroke');
  goals.push([`${engine}: renderList (median)`, `${fixed(render, 2)} ms`, '<= 25 ms', verdict(render, 25)]);
  goals.push([`${engine}: updateAll per scrub step (median)`, `${fixed(step, 3)} ms`, '<= 0.5 ms', verdict(step, 0.5)]);
  // WebKit rounds performance.now() to whole milliseconds; a hundred steps timed together resolve finer.
  const block = pageFigure(engine, 'updateAllPerStepIn100StepBlocks');
  goals.push([`${engine}: updateAll per step, 100-step blocks`, `${fixed(block, 3)} ms`, '<= 0.5 ms', verdict(block, 0.5)]);
  goals.push([`${engine}: search keystroke, full list (median)`, `${fixed(key, 2)} ms`, '<= 5 ms', verdict(key, 5)]);
  const placeKey = pageFigure(engine, 'placeSearchKeystroke');
  goals.push([`${engine}: search keystroke over the place index (median)`, `${fixed(placeKey, 2)} ms`, '<= 5 ms', verdict(placeKey, 5)]);
  goals.push([`${engine}: search keystroke over the place index (p95)`, `${fixed(pageFigure(engine, 'placeSearchKeystroke', 'p95'), 2)} ms`, '-', '']);
  const hintStep = pageFigure(engine, 'updateAllPerStepWithHints');
  const hintBlock = pageFigure(engine, 'updateAllPerStepWithHintsIn100StepBlocks');
  goals.push([`${engine}: updateAll per scrub step, hints in view (median)`, `${fixed(hintStep, 3)} ms`, '<= 0.5 ms', verdict(hintStep, 0.5)]);
  goals.push([`${engine}: updateAll per step, hints in view, 100-step blocks`, `${fixed(hintBlock, 3)} ms`, '<= 0.5 ms', verdict(hintBlock, 0.5)]);
  const hintRender = pageFigure(engine, 'renderListWithHints');
  goals.push([`${engine}: renderList, hints in view (median)`, `${fixed(hintRender, 2)} ms`, '<= 25 ms', verdict(hintRender, 25)]);
  if (page[engine]?.plannerOpen) {
    const opened = pageFigure(engine, 'plannerOpen');
    const plannerStep = pageFigure(engine, 'updateAllPerStepWithPlannerIn100StepBlocks');
    goals.push([`${engine}: meeting planner opened, 10 pins (median)`, `${fixed(opened, 2)} ms`, '<= 30 ms', verdict(opened, 30)]);
    goals.push([`${engine}: updateAll per step, planner open, 100-step blocks`, `${fixed(plannerStep, 3)} ms`, '<= 0.5 ms', verdict(plannerStep, 0.5)]);
  }
}
for (const { heading, worst } of getSections) {
  goals.push([`asset Get vs raw decode, worst key (${heading})`, `${fixed(worst, 2)}x`, '<= 1.1x', verdict(worst, 1.1)]);
}
// The first search keystroke after a cold start (bench/first_keystroke.js).
const firstKey = json('first_keystroke.json');
// A second start while the program runs, beside gnome-clocks' (bench/hand_off.sh).
const handOff = Object.fromEntries(read('hand_off.jsonl').split('\n').filter(Boolean)
  .map((line) => JSON.parse(line)).map((run) => [run.program, run]));
const handOffRatio = ratio(handOff.horalo?.median_ms, handOff.gnome_clocks?.median_ms);
if (handOff.horalo) {
  goals.push(['second start hands over vs gnome-clocks', `${fixed(handOffRatio, 2)}x`, '<= 1.0x', verdict(handOffRatio, 1.0)]);
}
if (firstKey) {
  goals.push(['WebKitGTK: first search keystroke after a cold start (median)', `${fixed(firstKey.median_ms, 0)} ms`, '<= 50 ms', verdict(firstKey.median_ms, 50)]);
}
goals.push(['start-up vs the bare window with the same settings on a static page', `${fixed(ratio(startMedian.horalo, startMedian.bare_tuned_static), 2)}x`, '<= 1.15x', verdict(ratio(startMedian.horalo, startMedian.bare_tuned_static), 1.15)]);
goals.push(['peak memory vs the bare window with the same settings on a static page', `${fixed(ratio(pssMedian.horalo, pssMedian.bare_tuned_static), 2)}x`, '<= 1.10x', verdict(ratio(pssMedian.horalo, pssMedian.bare_tuned_static), 1.10)]);
goals.push(['stripped executable, assets included', `${fixed(stripped / 1048576, 2)} MiB`, '<= 1 MiB', verdict(stripped, 1048576)]);
goals.push(['request resolution, ordinary addresses (most)', `${fixed(Math.max(...resolveNs), 0)} ns`, '-', '']);
table(['figure', 'measured', 'goal', ''], goals);

say('## The page in both engines');
say();
say('`bench/page_probe.js` evaluated in the loaded page: WebKitGTK through a WebDriver session on our');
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

if (places) {
  say('## The place index');
  say();
  say(`Built by \`tools/place_gen\`: ${places.counts.cities.toLocaleString('en')} cities, ${places.counts.countries} countries, ` +
    `${places.counts.abbreviations} abbreviations and ${places.counts.offsets} offsets (\`bench/place_sizes.mjs\`). It loads when the`);
  say('search field is first focused or typed in, never at start-up, so start-up time and memory above do not include');
  say('it.');
  say();
  table(['file', 'raw bytes', 'Brotli (quality 11, window 22)'], places.files.map((f) =>
    [f.name, f.raw.toLocaleString('en'), f.brotli.toLocaleString('en')]));
}

say('## Serving the page');
say();
say('`bench/asset_bench` (thread CPU time, medians of rounds):');
say();
say('```');
say(asset.trim());
say('```');
say();
say(read('exe_size.txt').trim());
say();

// Soak figures, when bench/soak has been run.
const soakPage = json('soak_page.json');
const soakNative = read('soak_native.tsv').trim();
if (soakPage || soakNative) {
  say('## Soak');
  say();
}
if (soakPage) {
  say(`Chromium, Playwright clock: ${soakPage.minutes} simulated minute ticks (${soakPage.minutes / 60} h) and ` +
    `${soakPage.scrubSteps} scrub steps ${recorded('soak_page.json')}.`);
  say();
  table(['figure', 'before', 'after'], [
    ['JS heap used after GC, KiB', fixed(soakPage.heapBefore / 1024, 0), fixed(soakPage.heapAfter / 1024, 0)],
    ['formatters cached', String(soakPage.formattersBefore), String(soakPage.formattersAfter)],
    ['most formatters for one zone', String(soakPage.perZoneBefore), String(soakPage.perZoneAfter)],
  ]);
  say('JS heap after GC along the way, KiB: ' + soakPage.samples.map((s) =>
    `${s.hours} h${s.scrubbed ? ` + ${s.scrubbed} steps` : ''}: ${fixed(s.heap / 1024, 0)}`).join(', ') + '.');
  say();
  if (soakPage.busiestKeys) {
    say('The formatters of the zone with the most: ' + soakPage.busiestKeys.map((k) => `\`${k}\``).join(', ') + '.');
    say();
  }
}
if (soakNative) {
  const samples = soakNative.split('\n').slice(1).map((l) => l.split('\t').map(Number));
  const mib = (column) => samples.map((s) => s[column] / 1024);
  const span = (values) => [fixed(values[0]), fixed(values[values.length - 1]), fixed(Math.min(...values)), fixed(Math.max(...values))];
  say(`Native window left running under Xvfb, its process tree sampled every minute (${samples.length} samples over ` +
    `${fixed(samples[samples.length - 1][0], 0)} min) ${recorded('soak_native.tsv')}. PSS splits shared library pages among every program that maps ` +
    'them, so it moves when other programs on the machine start or end; private memory is the tree\'s own, and ' +
    'it can dip for a sample when another process briefly maps some of the tree\'s pages (RSS, which counts ' +
    'every resident page once per process, then stays level). A leak shows as private memory and RSS climbing ' +
    'together.');
  say();
  const rows = [['PSS, MiB', ...span(mib(1))]];
  if (samples[0].length >= 5) rows.push(['RSS, MiB', ...span(mib(2))], ['private, MiB', ...span(mib(3))]);
  table(['figure', 'first', 'last', 'lowest', 'highest'], rows);
}

// The web-process sandbox on and off, when bench/sandbox_compare.sh has been run.
const sandboxRuns = read('sandbox.jsonl').split('\n').filter(Boolean).map((line) => JSON.parse(line))
  .filter((run) => run.result && run.result.painted_ms > 0);
if (sandboxRuns.length) {
  const figure = (mode, key) => median(sandboxRuns.filter((run) => run.sandbox === mode).map((run) => run.result[key]));
  say('## Web-process sandbox');
  say();
  say(`\`bench/sandbox_compare.sh\`: the program with WebKit's web process inside bubblewrap and without it, ` +
    `alternating, each start with a fresh profile; medians of ${sandboxRuns.length} starts ${recorded('sandbox.jsonl')}.`);
  say();
  table(['sandbox', 'starts', 'window, ms', 'painted list, ms', 'peak PSS, MiB'], ['on', 'off'].map((mode) => [
    mode, String(sandboxRuns.filter((run) => run.sandbox === mode).length), fixed(figure(mode, 'window_ms'), 0),
    fixed(figure(mode, 'painted_ms'), 0), fixed(figure(mode, 'pss_peak_kb') / 1024)]));
}

if (handOff.horalo && handOff.gnome_clocks) {
  say('## A second start');
  say();
  say('`bench/hand_off.sh`: on one session bus and one X server, each program is started and shown, then started ' +
    `again ${handOff.horalo.starts} times; each figure runs from the later start's fork until it exits, having had ` +
    `the running window presented ${recorded('hand_off.jsonl')}. Milliseconds.`);
  say();
  table(['program', 'starts', 'median', 'each start'], ['horalo', 'gnome_clocks'].map((name) => [
    name === 'horalo' ? 'Horalo' : 'gnome-clocks', String(handOff[name].starts), fixed(handOff[name].median_ms, 1),
    handOff[name].ms.map((ms) => fixed(ms, 1)).join(', ')]));
}

if (firstKey) {
  say('## The first search keystroke');
  say();
  say(`\`bench/first_keystroke.js\`: ${firstKey.rounds} fresh starts of the automation build in WebKitGTK, each with a new ` +
    'profile; once the list shows rows, a click into the search field and "mumbai" typed at once. The figure runs from ' +
    'the moment the first key is sent until the first frame painted with the place index\'s answer, the index\'s ' +
    `loading and parsing included; beside it, the same from the key's DOM event, which the engine stamps only when its ` +
    `main thread gets to it ${recorded('first_keystroke.json')}.`);
  say();
  table(['starts', 'median, ms', 'each start, ms', 'from the DOM event: median, ms'], [[String(firstKey.rounds),
    fixed(firstKey.median_ms, 0), firstKey.ms.map((ms) => fixed(ms, 0)).join(', '), fixed(firstKey.from_event_median_ms, 0)]]);
}

// The idle window's CPU time and wake-ups (bench/idle.sh).
const idle = read('idle.jsonl').split('\n').filter(Boolean).map((line) => JSON.parse(line));
if (idle.length) {
  say('## The idle window');
  say();
  say('`bench/idle.sh`: each program started, shown and left alone for 10 s, then its whole process tree (every thread ' +
    `of the program and, for Horalo, WebKit's web and network processes) watched for ${idle[0].seconds} s ` +
    `${recorded('idle.jsonl')}. CPU time and wake-ups (times a thread was put on a CPU) per minute, from schedstat.`);
  say();
  table(['program', 'processes', 'CPU ms per minute', 'wake-ups per minute'], idle.map((run) => [
    run.program === 'horalo' ? 'Horalo' : 'gnome-clocks, cairo renderer', String(run.processes),
    fixed(run.cpu_ms_per_minute, 1), fixed(run.wakeups_per_minute, 0)]));
}

// What the page's parts cost at start-up, when bench/page_cost.sh has been run.
const pageCostRuns = read('page_cost.jsonl').split('\n').filter(Boolean).map((line) => JSON.parse(line))
  .filter((run) => run.result);
if (pageCostRuns.length) {
  const variants = {
    whole: 'the whole page',
    no_list: 'no list built (the load event builds nothing)',
    unattached_list: 'the list built but never put into the document',
    no_fonts: 'no web fonts (the system\'s sans-serif)',
    no_modules: 'without the five module scripts',
  };
  const runsOf = (variant) => pageCostRuns.filter((run) => run.variant === variant);
  const figure = (variant, pick) => median(runsOf(variant).map((run) => pick(run.result)));
  const webProcess = (result) => (result.settled?.WebKitWebProces ?? NaN) / 1024;
  const whole = figure('whole', webProcess);
  say('## What the page\'s parts cost');
  say();
  say(`\`bench/page_cost.sh\`: the bare window with Horalo's engine settings on copies of the page with one part ` +
    `taken out, alternating, each start with a fresh profile; medians of ${runsOf('whole').length} starts each ` +
    `${recorded('page_cost.jsonl')}. Copies that build no rows never paint a list, so they have no start-up figure.`);
  say();
  table(['page', 'list painted, ms', 'web process PSS, MiB', 'against the whole page, MiB'],
    Object.entries(variants).filter(([variant]) => runsOf(variant).length).map(([variant, label]) => {
      const painted = figure(variant, (result) => (result.painted_ms > 0 ? result.painted_ms : NaN));
      const pss = figure(variant, webProcess);
      return [label, fixed(painted, 0), fixed(pss), variant === 'whole' ? '-' : fixed(pss - whole)];
    }));
}

// The launcher search providers, when bench/search_provider.sh has been run.
const searchRuns = read('search_provider.jsonl').split('\n').filter(Boolean).map((line) => JSON.parse(line));
if (searchRuns.length) {
  const runsOf = (program) => searchRuns.filter((run) => run.program === program && run.result);
  const figure = (program, key) => median(runsOf(program).map((run) => run.result[key]));
  say('## Launcher search');
  say();
  say(`\`bench/search_provider.sh\`: Horalo's provider and GNOME Clocks' (\`org.gnome.clocks\`) on one private session bus, ` +
    `a fresh bus for each start so both start cold by D-Bus activation, alternating; GNOME Shell's calls ` +
    `(GetInitialResultSet, then GetResultMetas of what it gave); medians of ${runsOf('horalo').length} starts each ` +
    `${recorded('search_provider.jsonl')}. Warm: 30 queries after the first. PSS and RSS after them.`);
  say();
  table(['provider', 'first answer, activation included, ms', 'warm answer median, ms', 'warm answer max, ms', 'PSS, MiB', 'RSS, MiB'],
    [['Horalo', 'horalo'], ['GNOME Clocks', 'gnome_clocks']].map(([label, program]) => [label,
      fixed(figure(program, 'cold_ms'), 0), fixed(figure(program, 'warm_median_ms'), 2), fixed(figure(program, 'warm_max_ms'), 2),
      fixed(figure(program, 'pss_mib')), fixed(figure(program, 'rss_mib'))]));
  say();
  const coldRatio = figure('horalo', 'cold_ms') / figure('gnome_clocks', 'cold_ms');
  const pssRatio = figure('horalo', 'pss_mib') / figure('gnome_clocks', 'pss_mib');
  const warm = figure('horalo', 'warm_median_ms');
  table(['goal', 'measured', 'goal', ''], [
    ['first answer vs GNOME Clocks', `${fixed(coldRatio, 2)}x`, '<= 0.5x', verdict(coldRatio, 0.5)],
    ['provider PSS vs GNOME Clocks', `${fixed(pssRatio, 2)}x`, '<= 0.5x', verdict(pssRatio, 0.5)],
    ['warm answer (median)', `${fixed(warm, 2)} ms`, '<= 10 ms', verdict(warm, 10)],
  ]);
  say();
}

// Long fuzz runs, when bench/fuzz_runs.sh has been run (still running: the last progress line).
const fuzzRows = [];
const fuzzLogs = [];
for (const target of ['request', 'bridge', 'grant', 'url_scope', 'path']) {
  const log = read(`fuzz/${target}/log.txt`);
  if (!log) continue;
  fuzzLogs.push(`fuzz/${target}/log.txt`);
  const done = log.match(/stat::number_of_executed_units:\s*(\d+)/);
  const progress = [...log.matchAll(/^#(\d+)\s/gm)].pop();
  const executions = Number(done ? done[1] : progress ? progress[1] : NaN);
  // Slow units (over 10 s of wall time, as when the machine paused the run) are kept but are no crash.
  const crashes = (log.match(/^==\d+==ERROR|deadly signal|Test unit written to \S*\/(?:crash|leak|oom|timeout)-/gm) || []).length;
  fuzzRows.push([`fuzz_${target}`, executions.toLocaleString('en'), done ? 'finished' : 'still running', String(crashes),
    recorded(`fuzz/${target}/log.txt`).slice(10, -1)]);
}
if (fuzzRows.length) {
  say('## Fuzzing');
  say();
  say('`bench/fuzz_runs.sh`: each libFuzzer target (clang, ASan and UBSan) from the committed seeds and the corpus ' +
    'of earlier runs, niced, with inputs up to 64 KiB.');
  say();
  table(['target', 'executions', 'run', 'crashes', 'recorded'], fuzzRows);
}

say('![start-up, memory and soak](results.png)');
writeFileSync(`${root}bench/results.md`, `${lines.join('\n')}\n`);

// The chart: start-up and peak memory per round, and the native soak when present.
const data = starts.map((s, i) => [Math.floor(i / programs.length) + 1, programs.indexOf(s.program),
  s.result ? s.result.painted_ms : NaN, s.result ? s.result.pss_peak_kb / 1024 : NaN]);
const dat = programs.map((p, index) => data.filter((d) => d[1] === index)
  .map((d) => `${d[0]} ${fixed(d[2], 1)} ${fixed(d[3], 1)}`).join('\n')).join('\n\n\n');
writeFileSync(`${out}start.dat`, `${dat}\n`);
const panels = soakNative ? 3 : 2;
const chartNames = 'Horalo bare-WebKitGTK bare-tuned MiniBrowser gnome-clocks gnome-clocks-cairo';
const plot = [
  'set terminal pngcairo size 1200,' + (panels * 320) + ' font "sans,10"',
  `set output "${root}bench/results.png"`,
  `set multiplot layout ${panels},1`,
  'set grid', 'set key outside right', 'set xlabel "round"', 'set xtics 1', 'set yrange [0:*]',
  'set logscale y', 'set yrange [*:*]', 'set ylabel "ms to first painted list (log scale)"', 'set title "Cold start (each round the programs in turn)"',
  `plot for [i=0:${programs.length - 1}] "${out}start.dat" index i using 1:2 with linespoints title word("${chartNames}", i+1)`,
  'unset logscale y', 'set yrange [0:*]', 'set ylabel "peak PSS, MiB"', 'set title "Peak memory, process tree"',
  `plot for [i=0:${programs.length - 1}] "${out}start.dat" index i using 1:3 with linespoints title word("${chartNames}", i+1)`,
];
if (soakNative) {
  plot.push('set xlabel "minutes"', 'set xtics 5', 'set ylabel "MiB"', 'set title "Native window left running"',
    `plot "${out}soak_native.tsv" skip 1 using 1:($2/1024) with linespoints title "PSS", "" skip 1 using 1:($4/1024) with linespoints title "private"`);
}
plot.push('unset multiplot');
execFileSync('gnuplot', { input: plot.join('\n') });

// The printed table: the goals.
console.log(`\n${'figure'.padEnd(66)}${'measured'.padEnd(14)}${'goal'.padEnd(12)}`);
for (const [name, measured, goal, result] of goals) {
  console.log(`${name.padEnd(66)}${measured.padEnd(14)}${goal.padEnd(12)}${result}`);
}
console.log('\nstart-up medians: ' + programs.map((p) => `${p} ${fixed(startMedian[p], 0)} ms / ${fixed(pssMedian[p])} MiB`).join(', '));
console.log('written: bench/results.md, bench/results.png');
