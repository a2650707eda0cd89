// The web-process sandbox on and off (bench/sandbox_compare.sh).
import { fixed, median, read, recorded } from './figures.mjs';

export function writeSandbox({ say, table }) {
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

}
