// The page and the native window left running (bench/soak).
import { fixed, json, read, recorded } from './figures.mjs';

export function soakFigures() {
  const soakPage = json('soak_page.json');
  const soakNative = read('soak_native.tsv').trim();
  return { soakPage, soakNative };
}

export function writeSoak({ say, table }, { soakPage, soakNative }) {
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

}
