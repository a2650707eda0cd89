// What the place search adds to the page (bench/place_sizes.mjs).
import { json } from './figures.mjs';

export function writePlaces({ say, table }) {
  const places = json('place_sizes.json');
  if (places) {
    say('## The place index');
    say();
    say(`Built by \`tools/place_gen\`: ${places.counts.cities.toLocaleString('en')} cities, ${places.counts.countries} countries, ` +
      `${places.counts.abbreviations} abbreviations and ${places.counts.offsets} offsets (\`bench/place_sizes.mjs\`). It loads when the`);
    say('search field is first focused or typed in, never at start-up, so start-up time and memory above do not include');
    say('it.');
    say();
    table(['file', 'raw bytes', 'Brotli (quality 11, window 22)'], places.files.map((f) =>
      [f.name, f.raw.toLocaleString('en'), f.brotli.toLocaleString('en')]));
  }

}
