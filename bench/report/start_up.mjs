// Start-up to the first painted list and peak memory, per program (bench/run with start_probe).
import { fixed, median, read } from './figures.mjs';

export function startFigures() {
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

  return { starts, programs, labels, sessionBus, startMedian, windowMedian, pssMedian, runs, rounds };
}

export function writeStartUp({ say, table }, { starts, programs, labels, sessionBus, startMedian, windowMedian, pssMedian, runs, rounds }) {
  say('## Start-up to the first painted list, and peak memory');
  say();
  say(`${rounds} rounds, each starting Horalo, the bare window, the bare window with Horalo\'s engine settings (no GPU`);
  say('compositing, smallest cache model, no JIT) on our page and on `bench/probes/static_list.html`, thirty rows of plain text that');
  say('show what the engine costs before any page of ours, MiniBrowser and the desktop\'s own clock app, gnome-clocks, twice (GTK 4\'s');
  say('default GL renderer and its cairo renderer) in turn, every start with a fresh profile, under Xvfb with openbox.');
  say('Time runs from fork until the lower half of the window shows rows of text (`bench/probes/start_probe.c` reads the');
  say('window\'s pixels every 5 ms); memory is the peak PSS summed over the program and all its descendants (WebKit\'s');
  say('web and network processes) until 2 s after that paint.');
  say();
  say('gnome-clocks is detected the same way: it starts with ten world clocks set (`bench/support/gnome_clocks_world.keyfile`,');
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
}
