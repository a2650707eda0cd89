// What the page's parts cost at start-up (bench/page_cost.sh).
import { fixed, median, read, recorded } from './figures.mjs';

export function writePageCost({ say, table }) {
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

}
