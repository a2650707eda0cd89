#!/usr/bin/env node
// Sizes of what the place search adds to the page: the generated modules and the two page modules,
// raw and as the asset table stores them (Brotli, quality 11, window 22), and what the index holds.
// Prints JSON.
//   node bench/place_sizes.mjs GENERATED_PAGE_DIR
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { brotliCompressSync, constants } from 'node:zlib';

const generated = process.argv[2];
const page = fileURLToPath(new URL('../page/', import.meta.url));
const files = [[generated, 'core/place_index.js'], [generated, 'core/zone_links.js'], [page, 'features/places.js'], [page, 'core/place_finder.js'], [page, 'core/zone_names.js']];
const sizes = files.map(([dir, name]) => {
  const body = readFileSync(join(dir, name));
  const stored = brotliCompressSync(body, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_LGWIN]: 22, [constants.BROTLI_PARAM_SIZE_HINT]: body.length },
  });
  return { name, raw: body.length, brotli: stored.length };
});
const { default: index } = await import(pathToFileURL(join(generated, 'core', 'place_index.js')).href);
const counts = {
  cities: index.cities.split('\n').filter(Boolean).length,
  countries: index.countries.length,
  abbreviations: index.abbreviations.length,
  offsets: (index.offsets || []).length,
};
console.log(JSON.stringify({ files: sizes, counts }, null, 2));
