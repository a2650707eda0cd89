// Long fuzz runs (bench/fuzz_runs.sh); a run still going shows its last progress line.
import { read, recorded } from './figures.mjs';

export function writeFuzzing({ say, table }) {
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

}
