// Measures the zone board from inside a loaded page; evaluate it in any engine and call it:
//   Playwright:  page.evaluate(`(${source})(${JSON.stringify(options)})`)
//   WebDriver:   executeScript(`return (${source})(arguments[0])`, [options])
// It runs synchronously, leaves the board as it found it and returns plain figures in milliseconds.
// `parts` picks what to measure, so a driver with a script time limit can ask for one part a call.
// The place search needs the place index: the driver focuses the search field and waits for it first.
(function probeZoneBoard(options) {
  const settings = Object.assign({
    renders: 30,
    steps: 1000,
    // The query the identifier-and-label rule has always been measured with.
    query: 'america/new york',
    // A city, a city written with an accent, a country, an abbreviation, an offset.
    placeQueries: ['kolkata', 'köln', 'new zealand', 'cet', '+5:30'],
    // A time and a place, a day too, a conversion: the keystrokes that also read the query's grammar.
    conversionQueries: ['9am tokyo', 'tomorrow 9am in tokyo', '15:30 london in kolkata'],
    // Each query is typed this many times over: single keystrokes sit near the engine's timer step.
    typingRounds: 5,
    // `at`: the base time to start from, ms since the epoch (a week before a clock change draws hints).
    at: null,
    // Adak, the third row of a fresh list, moves its clocks forward at 12:00 UTC that day: scrubbing
    // from midnight crosses the change with its hint in view.
    hintsAt: Date.parse('2027-03-14T00:00:00Z'),
    parts: ['render', 'scrub', 'hints', 'search', 'places', 'hintSearch'],
    // The 'planner' part (asked for on its own, with zones pinned and the planner loaded) opens the
    // meeting planner this many times, then scrubs with it open.
    plannerOpens: 30,
  }, options || {});
  const now = () => performance.now();
  const forceLayout = () => document.getElementById('tz-list').getBoundingClientRect().height +
    document.body.offsetHeight;
  const hintCount = () => document.querySelectorAll('#tz-list .change-mark').length;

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
  const board = window.boardForTests;
  const savedBase = board.baseTime();
  const savedQuery = searchInput.value;
  const startBase = settings.at === null ? savedBase : settings.at;
  const placesLoaded = board.loaded().places;

  function renders() {
    const script = [];
    const withLayout = [];
    forceLayout();
    for (let i = 0; i < settings.renders; i++) {
      let start = now();
      board.renderList();
      script.push(now() - start);
      start = now();
      forceLayout();
      withLayout.push(script[i] + now() - start);
    }
    return { script, withLayout };
  }

  // One scrub step is 1 px of travel: 24 s of base time, as the header's drag handler applies it.
  // Timed a hundred at a time, the steps resolve finer than a coarse clock's single tick.
  function scrub() {
    const script = [];
    const withLayout = [];
    let mostHints = 0;
    for (let i = 0; i < settings.steps; i++) {
      const next = board.baseTime() + 24000;
      let start = now();
      board.setBaseTime(next);
      const took = now() - start;
      start = now();
      forceLayout();
      script.push(took);
      withLayout.push(took + now() - start);
      if (i % 100 === 0) mostHints = Math.max(mostHints, hintCount());
    }
    const blocks = [];
    for (let i = 0; i < settings.steps / 100; i++) {
      const start = now();
      for (let j = 0; j < 100; j++) {
        board.setBaseTime(board.baseTime() + 24000);
      }
      blocks.push((now() - start) / 100);
      mostHints = Math.max(mostHints, hintCount());
    }
    return { script, withLayout, blocks, mostHints };
  }

  // Each prefix of each query, typed from an empty field, with the layout the keystroke causes.
  function typeQueries(queries) {
    const all = [];
    const byQuery = [];
    for (const query of queries) {
      const samples = [];
      for (let round = 0; round < settings.typingRounds; round++) {
        searchInput.value = '';
        searchInput.dispatchEvent(new Event('input'));
        forceLayout();
        for (let i = 1; i <= query.length; i++) {
          searchInput.value = query.slice(0, i);
          const start = now();
          searchInput.dispatchEvent(new Event('input'));
          forceLayout();
          samples.push(now() - start);
        }
      }
      all.push(...samples);
      byQuery.push(Object.assign({ query }, summary(samples)));
    }
    return { all: summary(all), byQuery };
  }

  const figures = {
    engine: navigator.userAgent,
    viewport: [window.innerWidth, window.innerHeight],
    zones: board.zones().length,
    rowsInView: board.visibleZones().length,
    timerStepMs: timerStep(),
    placeIndexLoaded: placesLoaded,
  };
  const parts = {
    // Opening draws every line's cells for the day; a scrub step within the day moves one mark.
    planner() {
      if (!board.loaded().planner) return;
      const opens = [];
      forceLayout();
      for (let i = 0; i < settings.plannerOpens; i++) {
        const start = now();
        board.togglePlanner();
        forceLayout();
        opens.push(now() - start);
        board.togglePlanner();
        forceLayout();
      }
      figures.plannerOpen = summary(opens);
      board.togglePlanner();
      figures.plannerLines = document.querySelectorAll('#planner-grid [role="row"]').length;
      figures.plannerColumns = document.querySelectorAll('#planner-grid [role="row"]:first-child [role="gridcell"]').length;
      try {
        const { script, withLayout, blocks } = scrub();
        figures.updateAllPerStepWithPlanner = summary(script);
        figures.updateAllPerStepWithPlannerWithLayout = summary(withLayout);
        figures.updateAllPerStepWithPlannerIn100StepBlocks = summary(blocks);
      } finally {
        board.togglePlanner();
      }
    },
    render() {
      const { script, withLayout } = renders();
      // The first rebuild after load still runs on engine code that has not warmed up.
      figures.renderListFirst = script[0];
      figures.renderList = summary(script);
      figures.renderListWithLayout = summary(withLayout);
    },
    scrub() {
      const { script, withLayout, blocks } = scrub();
      figures.updateAllPerStep = summary(script);
      figures.updateAllPerStepWithLayout = summary(withLayout);
      figures.updateAllPerStepIn100StepBlocks = summary(blocks);
      figures.hintsInView = hintCount();
    },
    hints() {
      board.setBaseTime(settings.hintsAt);
      const { script: renderScript } = renders();
      figures.hintsAt = new Date(settings.hintsAt).toISOString();
      figures.renderListWithHints = summary(renderScript);
      figures.hintsInViewAtStart = hintCount();
      const { script, withLayout, blocks, mostHints } = scrub();
      figures.updateAllPerStepWithHints = summary(script);
      figures.updateAllPerStepWithHintsWithLayout = summary(withLayout);
      figures.updateAllPerStepWithHintsIn100StepBlocks = summary(blocks);
      figures.mostHintsInView = mostHints;
      figures.hintsScrubbedTo = new Date(board.baseTime()).toISOString();
    },
    search() {
      // The rule identifiers and labels have always been searched by, without the place index, then
      // the same query with it.
      figures.searchKeystroke = board.withoutPlaces(() => typeQueries([settings.query]).all);
      if (placesLoaded) figures.searchKeystrokeWithPlaces = typeQueries([settings.query]).all;
    },
    places() {
      if (!placesLoaded) return;
      const { all, byQuery } = typeQueries(settings.placeQueries);
      figures.placeSearchKeystroke = all;
      figures.placeSearchByQuery = byQuery;
      const conversions = typeQueries(settings.conversionQueries);
      figures.conversionSearchKeystroke = conversions.all;
      figures.conversionSearchByQuery = conversions.byQuery;
      // The finder alone, without the rows it shows or hides: what of a keystroke is the search itself.
      const alone = [];
      for (const query of settings.placeQueries) {
        for (let i = 1; i <= query.length; i++) {
          const start = now();
          board.findPlaces(query.slice(0, i));
          alone.push(now() - start);
        }
      }
      figures.placeFinderAlone = summary(alone);
    },
    // A zone's first hint lookup searches four weeks of its offsets; later lookups reuse the search.
    // Half a year on, no zone has a search to reuse.
    hintSearch() {
      if (!board.loaded().clockChanges) return;
      const anchor = document.createElement('span');
      const far = board.baseTime() + 183 * 86400000;
      const samples = [];
      for (const tz of board.zones()) {
        const start = now();
        board.markChange(anchor, tz, far);
        samples.push(now() - start);
      }
      figures.hintSearchPerZone = summary(samples);
    },
  };

  try {
    for (const part of settings.parts) {
      board.setBaseTime(startBase);
      parts[part]();
    }
  } finally {
    searchInput.value = savedQuery;
    searchInput.dispatchEvent(new Event('input'));
    board.setBaseTime(savedBase);
  }
  return figures;
})
