// The figures beside their goals: the table in results.md and the one bench/run prints.
import { fixed, ratio, verdict } from './figures.mjs';

export function goalRows({ startMedian, pssMedian }, { page, pageFigure }, { getSections, resolveNs, stripped }, handOff, firstKey) {
  const startVsBare = ratio(startMedian.horalo, startMedian.bare_webview);
  const startVsMini = ratio(startMedian.horalo, startMedian.minibrowser);
  const pssVsBare = ratio(pssMedian.horalo, pssMedian.bare_webview);
  const pssVsMini = ratio(pssMedian.horalo, pssMedian.minibrowser);
  const startVsTuned = ratio(startMedian.horalo, startMedian.bare_tuned);
  const pssVsTuned = ratio(pssMedian.horalo, pssMedian.bare_tuned);
  const startVsClocks = ratio(startMedian.horalo, startMedian.gnome_clocks);
  const pssVsClocks = ratio(pssMedian.horalo, pssMedian.gnome_clocks);
  const startVsClocksCairo = ratio(startMedian.horalo, startMedian.gnome_clocks_cairo);
  const pssVsClocksCairo = ratio(pssMedian.horalo, pssMedian.gnome_clocks_cairo);
  const floorStartVsClocksCairo = ratio(startMedian.bare_tuned_static, startMedian.gnome_clocks_cairo);
  const floorPssVsClocksCairo = ratio(pssMedian.bare_tuned_static, pssMedian.gnome_clocks_cairo);
  const goals = [
    ['start-up vs bare WebKitGTK window', `${fixed(startVsBare, 2)}x`, '<= 1.1x', verdict(startVsBare, 1.1)],
    ['start-up vs MiniBrowser', `${fixed(startVsMini, 2)}x`, '<= 1.0x', verdict(startVsMini, 1.0)],
    ['peak memory vs bare WebKitGTK window', `${fixed(pssVsBare, 2)}x`, '<= 1.05x', verdict(pssVsBare, 1.05)],
    ['peak memory vs MiniBrowser', `${fixed(pssVsMini, 2)}x`, '<= 0.85x', verdict(pssVsMini, 0.85)],
    ['start-up vs bare window with the same engine settings', `${fixed(startVsTuned, 2)}x`, '-', ''],
    ['peak memory vs bare window with the same engine settings', `${fixed(pssVsTuned, 2)}x`, '-', ''],
    ['start-up vs gnome-clocks (GL renderer)', `${fixed(startVsClocks, 2)}x`, '<= 1.2x', verdict(startVsClocks, 1.2)],
    ['peak memory vs gnome-clocks (GL renderer)', `${fixed(pssVsClocks, 2)}x`, '<= 1.3x', verdict(pssVsClocks, 1.3)],
    ['start-up vs gnome-clocks (cairo renderer)', `${fixed(startVsClocksCairo, 2)}x`, '<= 1.2x', verdict(startVsClocksCairo, 1.2)],
    ['peak memory vs gnome-clocks (cairo renderer)', `${fixed(pssVsClocksCairo, 2)}x`, '<= 1.3x', verdict(pssVsClocksCairo, 1.3)],
    ['the engine alone on a static page vs gnome-clocks (cairo): start-up', `${fixed(floorStartVsClocksCairo, 2)}x`, '-', ''],
    ['the engine alone on a static page vs gnome-clocks (cairo): peak memory', `${fixed(floorPssVsClocksCairo, 2)}x`, '-', ''],
  ];
  for (const engine of ['WebKitGTK', 'Chromium']) {
    const render = pageFigure(engine, 'renderList');
    const step = pageFigure(engine, 'updateAllPerStep');
    const key = pageFigure(engine, 'searchKeystroke');
    goals.push([`${engine}: renderList (median)`, `${fixed(render, 2)} ms`, '<= 25 ms', verdict(render, 25)]);
    goals.push([`${engine}: updateAll per scrub step (median)`, `${fixed(step, 3)} ms`, '<= 0.5 ms', verdict(step, 0.5)]);
    // WebKit rounds performance.now() to whole milliseconds; a hundred steps timed together resolve finer.
    const block = pageFigure(engine, 'updateAllPerStepIn100StepBlocks');
    goals.push([`${engine}: updateAll per step, 100-step blocks`, `${fixed(block, 3)} ms`, '<= 0.5 ms', verdict(block, 0.5)]);
    goals.push([`${engine}: search keystroke, full list (median)`, `${fixed(key, 2)} ms`, '<= 5 ms', verdict(key, 5)]);
    const placeKey = pageFigure(engine, 'placeSearchKeystroke');
    goals.push([`${engine}: search keystroke over the place index (median)`, `${fixed(placeKey, 2)} ms`, '<= 5 ms', verdict(placeKey, 5)]);
    goals.push([`${engine}: search keystroke over the place index (p95)`, `${fixed(pageFigure(engine, 'placeSearchKeystroke', 'p95'), 2)} ms`, '-', '']);
    const hintStep = pageFigure(engine, 'updateAllPerStepWithHints');
    const hintBlock = pageFigure(engine, 'updateAllPerStepWithHintsIn100StepBlocks');
    goals.push([`${engine}: updateAll per scrub step, hints in view (median)`, `${fixed(hintStep, 3)} ms`, '<= 0.5 ms', verdict(hintStep, 0.5)]);
    goals.push([`${engine}: updateAll per step, hints in view, 100-step blocks`, `${fixed(hintBlock, 3)} ms`, '<= 0.5 ms', verdict(hintBlock, 0.5)]);
    const hintRender = pageFigure(engine, 'renderListWithHints');
    goals.push([`${engine}: renderList, hints in view (median)`, `${fixed(hintRender, 2)} ms`, '<= 25 ms', verdict(hintRender, 25)]);
    if (page[engine]?.plannerOpen) {
      const opened = pageFigure(engine, 'plannerOpen');
      const plannerStep = pageFigure(engine, 'updateAllPerStepWithPlannerIn100StepBlocks');
      goals.push([`${engine}: meeting planner opened, 10 pins (median)`, `${fixed(opened, 2)} ms`, '<= 30 ms', verdict(opened, 30)]);
      goals.push([`${engine}: updateAll per step, planner open, 100-step blocks`, `${fixed(plannerStep, 3)} ms`, '<= 0.5 ms', verdict(plannerStep, 0.5)]);
    }
  }
  for (const { heading, worst } of getSections) {
    goals.push([`asset Get vs raw decode, worst key (${heading})`, `${fixed(worst, 2)}x`, '<= 1.1x', verdict(worst, 1.1)]);
  }
  const handOffRatio = ratio(handOff.horalo?.median_ms, handOff.gnome_clocks?.median_ms);
  if (handOff.horalo) {
    goals.push(['second start hands over vs gnome-clocks', `${fixed(handOffRatio, 2)}x`, '<= 1.0x', verdict(handOffRatio, 1.0)]);
  }
  if (firstKey) {
    goals.push(['WebKitGTK: first search keystroke after a cold start (median)', `${fixed(firstKey.median_ms, 0)} ms`, '<= 50 ms', verdict(firstKey.median_ms, 50)]);
  }
  goals.push(['start-up vs the bare window with the same settings on a static page', `${fixed(ratio(startMedian.horalo, startMedian.bare_tuned_static), 2)}x`, '<= 1.15x', verdict(ratio(startMedian.horalo, startMedian.bare_tuned_static), 1.15)]);
  goals.push(['peak memory vs the bare window with the same settings on a static page', `${fixed(ratio(pssMedian.horalo, pssMedian.bare_tuned_static), 2)}x`, '<= 1.10x', verdict(ratio(pssMedian.horalo, pssMedian.bare_tuned_static), 1.10)]);
  goals.push(['stripped executable, assets included', `${fixed(stripped / 1048576, 2)} MiB`, '<= 1 MiB', verdict(stripped, 1048576)]);
  goals.push(['request resolution, ordinary addresses (most)', `${fixed(Math.max(...resolveNs), 0)} ns`, '-', '']);
  return goals;
}

export function writeGoals({ say, table }, goals) {
  say('## Goals');
  say();
  table(['figure', 'measured', 'goal', ''], goals);
}

// The same table as bench/run prints it.
export function printGoals(goals) {
  console.log(`\n${'figure'.padEnd(66)}${'measured'.padEnd(14)}${'goal'.padEnd(12)}`);
  for (const [name, measured, goal, result] of goals) {
    console.log(`${name.padEnd(66)}${measured.padEnd(14)}${goal.padEnd(12)}${result}`);
  }
}
