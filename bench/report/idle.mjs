// The idle window's CPU time and wake-ups (bench/idle.sh).
import { fixed, read, recorded } from './figures.mjs';

export function writeIdle({ say, table }) {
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

}
