// Memory by process and kind of mapping a few seconds after start (bench/memory_breakdown.sh).
import { fixed, read } from './figures.mjs';

export function writeMemoryBreakdown({ say, table }) {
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

}
