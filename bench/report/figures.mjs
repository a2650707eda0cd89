// Reading the raw figures in bench/out/ and the small statistics every section uses.
import { existsSync, readFileSync, statSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

export const root = fileURLToPath(new URL('../..', import.meta.url));
export const out = `${root}bench/out/`;
export const read = (name) => (existsSync(out + name) ? readFileSync(out + name, 'utf8') : '');
export const json = (name) => (read(name) ? JSON.parse(read(name)) : null);
// Soak and fuzz figures come from commands of their own, often older than this run: say when.
export const recorded = (name) => `(recorded ${statSync(out + name).mtime.toISOString().slice(0, 16).replace('T', ' ')} UTC)`;

export const median = (values) => {
  const sorted = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  if (!sorted.length) return NaN;
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
export const fixed = (v, digits = 1) => (Number.isFinite(v) ? v.toFixed(digits) : 'n/a');
export const verdict = (value, goal) => (Number.isFinite(value) ? (value <= goal ? 'met' : 'missed') : 'n/a');
export const ratio = (a, b) => a / b;
