// The first search keystroke after a cold start (bench/first_keystroke.js).
import { fixed, json, recorded } from './figures.mjs';

export const firstKeyFigures = () => json('first_keystroke.json');

export function writeFirstKeystroke({ say, table }, firstKey) {
  if (firstKey) {
    say('## The first search keystroke');
    say();
    say(`\`bench/first_keystroke.js\`: ${firstKey.rounds} fresh starts of the automation build in WebKitGTK, each with a new ` +
      'profile; once the list shows rows, a click into the search field and "mumbai" typed at once. The figure runs from ' +
      'the moment the first key is sent until the first frame painted with the place index\'s answer, the index\'s ' +
      `loading and parsing included; beside it, the same from the key's DOM event, which the engine stamps only when its ` +
      `main thread gets to it ${recorded('first_keystroke.json')}.`);
    say();
    table(['starts', 'median, ms', 'each start, ms', 'from the DOM event: median, ms'], [[String(firstKey.rounds),
      fixed(firstKey.median_ms, 0), firstKey.ms.map((ms) => fixed(ms, 0)).join(', '), fixed(firstKey.from_event_median_ms, 0)]]);
  }

}
