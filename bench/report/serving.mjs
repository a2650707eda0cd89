// Serving the page from the asset table (bench/probes/asset_bench.cpp) and the executable's size.
import { read } from './figures.mjs';

export function servingFigures() {
  const asset = read('asset_bench.txt');
  // Worst Get ratio in each section of asset_bench's output (one per allocator setting).
  const getSections = asset.split(/\n(?=Get beside)/).filter((part) => part.startsWith('Get beside')).map((part) => ({
    heading: part.split('\n')[0].replace(/^Get beside BrotliDecoderDecompress,?\s*/, '').replace(/\s*\(.*$/, '') || 'as built',
    worst: Math.max(...[...part.matchAll(/^(\/\S+)\s+\d+\s+\d+\s+\d+\s+\d+\s+([\d.]+)x/gm)].map((m) => Number(m[2]))),
  }));
  const resolveNs = [...asset.matchAll(/^(\/\S*)\s+(\/\S+)\s+(\d+)\s+\d+\s+\d+$/gm)]
    .filter((m) => !m[1].includes('KB')).map((m) => Number(m[3]));
  const stripped = Number((read('exe_size.txt').match(/(\d+) bytes stripped/) || [])[1]);

  return { asset, getSections, resolveNs, stripped };
}

export function writeServing({ say }, { asset }) {
  say('## Serving the page');
  say();
  say('`bench/asset_bench` (thread CPU time, medians of rounds):');
  say();
  say('```');
  say(asset.trim());
  say('```');
  say();
  say(read('exe_size.txt').trim());
  say();

}
