#!/usr/bin/env node
// Turns the raw figures in bench/out/ into the printed table, bench/results.md and
// bench/results.png (gnuplot). Run by bench/run; run alone it redraws from the last figures.
// Each section of results.md is a module of its own under bench/report/.
import { writeFileSync } from 'node:fs';
import { drawChart } from './report/chart.mjs';
import { makeDocument } from './report/document.mjs';
import { fixed, read, root } from './report/figures.mjs';
import { firstKeyFigures, writeFirstKeystroke } from './report/first_keystroke.mjs';
import { writeFuzzing } from './report/fuzzing.mjs';
import { goalRows, printGoals, writeGoals } from './report/goals.mjs';
import { handOffFigures, writeHandOff } from './report/hand_off.mjs';
import { writeIdle } from './report/idle.mjs';
import { writeLauncherSearch } from './report/launcher_search.mjs';
import { writeMemoryBreakdown } from './report/memory.mjs';
import { pageFigures, writePage, writePageStart } from './report/page.mjs';
import { writePageCost } from './report/page_cost.mjs';
import { writePlaces } from './report/places.mjs';
import { writeSandbox } from './report/sandbox.mjs';
import { servingFigures, writeServing } from './report/serving.mjs';
import { soakFigures, writeSoak } from './report/soak.mjs';
import { startFigures, writeStartUp } from './report/start_up.mjs';

const start = startFigures();
const page = pageFigures();
const serving = servingFigures();
const handOff = handOffFigures();
const firstKey = firstKeyFigures();
const soak = soakFigures();
const goals = goalRows(start, page, serving, handOff, firstKey);

const doc = makeDocument();
doc.say('# Benchmark results');
doc.say();
doc.say('Written by `bench/run`; figures only, nothing is asserted. The machine is shared with other');
doc.say('builds and tests while this runs, so single figures are noisy: compare the medians and the ratios');
doc.say('measured side by side in the same run.');
doc.say();
doc.say('```');
doc.say(read('machine.txt').trim());
doc.say('```');
doc.say();
writeStartUp(doc, start);
writeMemoryBreakdown(doc);
writePageStart(doc, page);
writeGoals(doc, goals);
writePage(doc, page);
writePlaces(doc);
writeServing(doc, serving);
writeSoak(doc, soak);
writeSandbox(doc);
writeHandOff(doc, handOff);
writeFirstKeystroke(doc, firstKey);
writeIdle(doc);
writePageCost(doc);
writeLauncherSearch(doc);
writeFuzzing(doc);
doc.say('![start-up, memory and soak](results.png)');
writeFileSync(`${root}bench/results.md`, doc.text());

drawChart(start, soak.soakNative);

printGoals(goals);
console.log('\nstart-up medians: ' + start.programs.map((p) => `${p} ${fixed(start.startMedian[p], 0)} ms / ${fixed(start.pssMedian[p])} MiB`).join(', '));
console.log('written: bench/results.md, bench/results.png');
