// The launcher search providers, Horalo's and GNOME Clocks' (bench/search_provider.sh).
import { fixed, median, read, recorded, verdict } from './figures.mjs';

export function writeLauncherSearch({ say, table }) {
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

}
