// Places in the real window: the place index served from the executable, today's zone names over
// WebKit's own zone list, and the time they show against the system tz database.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { useDesktop, withSession, settle } = require('./support/fixtures');

const desktop = useDesktop(test, { TZ: 'Europe/London' });

// Waits in the page until the row of one of the spellings shows (search applied, row in view) and
// reads its names, its found-through line, its time and the base time it shows.
function shownRow(page, spellings) {
  return settle(page, `new Promise((resolve, reject) => {
    const started = Date.now();
    const check = () => {
      const row = ${JSON.stringify(spellings)}.map((tz) => document.querySelector('.tz-row[data-id="' + tz + '"]'))
        .find((el) => el && el.style.display !== 'none');
      const time = row && row.querySelector('.tz-time').textContent;
      if (row && time !== '--:--') {
        resolve({ id: row.dataset.id, city: row.querySelector('.tz-city').textContent,
          via: row.querySelector('.tz-via')?.textContent ?? '', time, at: boardForTests.baseTime() });
      } else if (Date.now() - started > 30000) {
        reject(new Error('no row shown for ${spellings.join(', ')}'));
      } else {
        row?.scrollIntoView({ block: 'center' });
        setTimeout(check, 50);
      }
    };
    check();
  })`);
}

function oracleTime(zone, at) {
  return execFileSync('date', ['-d', `@${Math.floor(at / 1000)}`, '+%H:%M'], { env: { ...process.env, TZ: zone } })
    .toString().trim();
}

test('a city search and a renamed zone show the right row and time', async () => {
  await withSession(desktop, async (page) => {
    await page.sendKeys(await page.find('#search-input'), 'Mumbai');
    const mumbai = await shownRow(page, ['Asia/Calcutta', 'Asia/Kolkata']);
    assert.equal(mumbai.ok, true, mumbai.error);
    assert.deepEqual({ city: mumbai.value.city, via: mumbai.value.via }, { city: 'Kolkata', via: 'Mumbai, India' });
    assert.equal(mumbai.value.time, oracleTime('Asia/Kolkata', mumbai.value.at));

    await page.click(await page.find('#clear-search'));
    await page.sendKeys(await page.find('#search-input'), 'kyiv');
    const kyiv = await shownRow(page, ['Europe/Kiev', 'Europe/Kyiv']);
    assert.equal(kyiv.ok, true, kyiv.error);
    assert.equal(kyiv.value.city, 'Kyiv');
    assert.equal(kyiv.value.time, oracleTime('Europe/Kyiv', kyiv.value.at));
  });
});

// The same table of names the build's folding is checked against, and every line of the index
// served from the executable: the engine folds what is typed as the index was folded.
test('the web engine folds typed names as the place index folds its city names', async () => {
  const table = fs.readFileSync(path.join(__dirname, '..', 'folded_names.tsv'), 'utf8')
    .split('\n').filter((line) => line && !line.startsWith('#')).map((line) => line.split('\t'));
  await withSession(desktop, async (page) => {
    const read = await settle(page, `(async () => {
      const { normalize, cityLineName } = await import('/core/place_finder.js');
      const index = (await import('/core/place_index.js')).default;
      const lines = index.cities.split('\\n').slice(0, -1);
      const keys = index.cityKeys.split('\\n').slice(1, -1);
      return {
        table: ${JSON.stringify(table.map(([name]) => name))}.map((name) => normalize(name)),
        lines: [lines.length, keys.length],
        unlike: lines.map((line, n) => [cityLineName(line.split('\\t')[0]), keys[n].split('\\t')[0]])
          .filter(([name, key]) => normalize(name) !== key).slice(0, 5),
      };
    })()`);
    assert.equal(read.ok, true, read.error);
    table.forEach(([name, folded], n) => assert.equal(read.value.table[n], folded, JSON.stringify(name)));
    assert.ok(read.value.lines[0] > 10000, `${read.value.lines[0]} city lines`);
    assert.equal(read.value.lines[1], read.value.lines[0], 'a line of names for every city');
    assert.deepEqual(read.value.unlike, []);
  });
});

// The board's field answers a time and a place in WebKit as in the launcher: the grammar, the
// table of input limits and the answer line all served from the executable.
test('"9am tokyo" in the window\'s search answers on a line, and Enter sets the base time to it', async () => {
  await withSession(desktop, async (page) => {
    const input = await page.find('#search-input');
    await page.sendKeys(input, '9am tokyo');
    const tokyo = await shownRow(page, ['Asia/Tokyo']);
    assert.equal(tokyo.ok, true, tokyo.error);
    const read = await settle(page, `new Promise((resolve, reject) => {
      const started = Date.now();
      const check = () => {
        const line = document.getElementById('search-answer');
        if (line && !line.hidden) resolve({ text: line.textContent, at: boardForTests.baseTime() });
        else if (Date.now() - started > 30000) reject(new Error('no answer line'));
        else setTimeout(check, 50);
      };
      check();
    })`);
    assert.equal(read.ok, true, read.error);
    // 09:00 on Tokyo's date at the base time, by the tz database.
    const day = execFileSync('date', ['-d', `@${Math.floor(read.value.at / 1000)}`, '+%F'], { env: { ...process.env, TZ: 'Asia/Tokyo' } }).toString().trim();
    const instant = Number(execFileSync('date', ['-d', `${day} 09:00`, '+%s'], { env: { ...process.env, TZ: 'Asia/Tokyo' } }).toString().trim()) * 1000;
    assert.match(read.value.text, new RegExp(`^09:00 in Tokyo is ${oracleTime('Europe/London', instant)} here`));
    await page.sendKeys(input, '\uE007');
    const moved = await settle(page, 'boardForTests.baseTime()');
    assert.equal(moved.value, instant, 'Enter sets the base time to 09:00 in Tokyo');
  });
});
