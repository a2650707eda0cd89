// Measures the zone board from inside a loaded page; evaluate it in any engine and call it:
//   Playwright:  page.evaluate(`(${source})(${JSON.stringify(options)})`)
//   WebDriver:   executeScript(`return (${source})(arguments[0])`, [options])
// It runs synchronously, leaves the board as it found it and returns plain figures in milliseconds.
(function probeZoneBoard(options) {
  // `at`: the base time to start from, ms since the epoch (a week before a clock change draws hints).
  const settings = Object.assign({ renders: 30, steps: 1000, query: 'america/new york', at: null }, options || {});
  const now = () => performance.now();
  const forceLayout = () => document.getElementById('tz-list').getBoundingClientRect().height +
    document.body.offsetHeight;

  function summary(samples) {
    const sorted = samples.slice().sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    const total = sorted.reduce((sum, v) => sum + v, 0);
    const middle = sorted.length >> 1;
    return {
      count: sorted.length,
      min: sorted[0],
      median: sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2,
      p95: at(0.95),
      max: sorted[sorted.length - 1],
      mean: total / sorted.length,
    };
  }

  // The engine may coarsen performance.now(); its smallest step says how far single samples can be trusted.
  function timerStep() {
    let smallest = Infinity;
    for (let i = 0; i < 50; i++) {
      const start = now();
      let next = now();
      while (next === start) next = now();
      smallest = Math.min(smallest, next - start);
    }
    return smallest;
  }

  const searchInput = document.getElementById('search-input');
  const savedBase = state.baseDate;
  const savedQuery = searchInput.value;
  if (settings.at !== null) state.baseDate = new Date(settings.at);

  const renderScript = [];
  const renderWithLayout = [];
  forceLayout();
  for (let i = 0; i < settings.renders; i++) {
    let start = now();
    renderList();
    renderScript.push(now() - start);
    start = now();
    forceLayout();
    renderWithLayout.push(renderScript[i] + now() - start);
  }

  // One scrub step is 1 px of travel: 24 s of base time, as the header's drag handler applies it.
  const stepScript = [];
  const stepWithLayout = [];
  for (let i = 0; i < settings.steps; i++) {
    state.baseDate = new Date(state.baseDate.getTime() + 24000);
    let start = now();
    updateAll();
    const script = now() - start;
    start = now();
    forceLayout();
    stepScript.push(script);
    stepWithLayout.push(script + now() - start);
  }
  // Timed a hundred at a time, the steps resolve finer than a coarse clock's single tick.
  const blocks = [];
  for (let i = 0; i < settings.steps / 100; i++) {
    const start = now();
    for (let j = 0; j < 100; j++) {
      state.baseDate = new Date(state.baseDate.getTime() + 24000);
      updateAll();
    }
    blocks.push((now() - start) / 100);
  }

  const hintsInView = document.querySelectorAll('#tz-list .change-mark').length;

  const keystrokes = [];
  searchInput.value = '';
  for (let i = 1; i <= settings.query.length; i++) {
    searchInput.value = settings.query.slice(0, i);
    const start = now();
    searchInput.dispatchEvent(new Event('input'));
    forceLayout();
    keystrokes.push(now() - start);
  }

  // A zone's first hint lookup searches four weeks of its offsets; later lookups reuse the search.
  // Half a year on, no zone has a search to reuse.
  const hintSearches = [];
  if (typeof clockChanges === 'object' && clockChanges) {
    const anchor = document.createElement('span');
    const far = state.baseDate.getTime() + 183 * 86400000;
    for (const tz of state.timezones) {
      const start = now();
      clockChanges.markChange(anchor, tz, far);
      hintSearches.push(now() - start);
    }
  }

  searchInput.value = savedQuery;
  searchInput.dispatchEvent(new Event('input'));
  state.baseDate = savedBase;
  updateAll();

  return {
    engine: navigator.userAgent,
    viewport: [window.innerWidth, window.innerHeight],
    zones: state.timezones.length,
    rowsInView: state.visibleTzs.size,
    hintsInView,
    timerStepMs: timerStep(),
    // The first rebuild after load still runs on engine code that has not warmed up.
    renderListFirst: renderScript[0],
    renderList: summary(renderScript),
    renderListWithLayout: summary(renderWithLayout),
    updateAllPerStep: summary(stepScript),
    updateAllPerStepWithLayout: summary(stepWithLayout),
    updateAllPerStepIn100StepBlocks: summary(blocks),
    searchKeystroke: summary(keystrokes),
    hintSearchPerZone: hintSearches.length ? summary(hintSearches) : null,
  };
})
