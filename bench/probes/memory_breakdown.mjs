// Where each process's memory goes: reads /proc/<pid>/smaps of a process tree and sums PSS and
// private bytes by kind of mapping, and when each process started after the first. Prints one line
// of JSON.
//   node bench/probes/memory_breakdown.mjs PID...
import { readFileSync } from 'node:fs';

const kinds = [
  ['engine libraries', /libwebkit2gtk|libjavascriptcoregtk/],
  ['GL driver (Mesa, LLVM)', /libLLVM|_dri\.so|libEGL|libGL|libgbm|libdrm|libepoxy/],
  ['GTK, GLib, cairo, fonts', /libgtk|libgdk|libglib|libgobject|libgio|libcairo|libpango|libharfbuzz|libfreetype|libfontconfig|\.ttf|\.otf|fontconfig/],
  ['other libraries', /\.so/],
  ['malloc heap', /^\[heap\]$/],
  ['shared images (X, memfd)', /^\/SYSV|^\/memfd:|^\/dev\/shm/],
  ['anonymous (JS heap, DOM, engine caches)', /^$/],
];

const kindOf = (name) => (kinds.find(([, pattern]) => pattern.test(name)) || ['other'])[0];

// Field 22 of /proc/<pid>/stat: the start in clock ticks since boot (100 a second here).
const startTicks = (pid) => Number(readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[19]);

const report = {};
let firstStart;
for (const pid of process.argv.slice(2)) {
  let smaps;
  let comm;
  try {
    smaps = readFileSync(`/proc/${pid}/smaps`, 'utf8');
    comm = readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
  } catch {
    continue;
  }
  const sums = {};
  firstStart ??= startTicks(pid);
  sums.started_ms = (startTicks(pid) - firstStart) * 10;
  let name = '';
  for (const line of smaps.split('\n')) {
    const mapping = line.match(/^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$/);
    if (mapping) {
      name = mapping[1].trim();
      continue;
    }
    const field = line.match(/^(Pss|Private_Clean|Private_Dirty):\s+(\d+) kB/);
    if (!field) continue;
    const kind = kindOf(name);
    sums[kind] ??= { pss_kb: 0, private_kb: 0 };
    if (field[1] === 'Pss') sums[kind].pss_kb += Number(field[2]);
    else sums[kind].private_kb += Number(field[2]);
  }
  report[comm] = sums;
}
console.log(JSON.stringify(report));
