// bench/results.png (gnuplot): start-up and peak memory per round, and the native soak when present.
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { fixed, out, root } from './figures.mjs';

export function drawChart({ starts, programs }, soakNative) {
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

}
