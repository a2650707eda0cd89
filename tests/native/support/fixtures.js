// Paths of the executables under test, handed in by CTest.
const shipped = process.env.HORALO_EXE;
const automation = process.env.HORALO_AUTOMATION_EXE;
if (!shipped || !automation) {
  throw new Error('HORALO_EXE and HORALO_AUTOMATION_EXE must name the built executables');
}

// One private X session and WebKitWebDriver for a whole spec file; `extraEnv` reaches the program
// through the driver (the machine's time zone, for instance).
function useDesktop(test, extraEnv = {}) {
  const { startXSession } = require('./x_session');
  const { startDriver } = require('./webdriver');
  const desktop = {};
  test.before(async () => {
    desktop.xs = await startXSession();
    desktop.driver = await startDriver({ ...desktop.xs.env, ...extraEnv });
  });
  test.after(async () => {
    desktop.driver?.stop();
    await desktop.xs?.stop();
  });
  return desktop;
}

// Reads until the reading is done or the time is up, and gives back the last reading: the caller
// asserts on it, so a failure shows what was there instead of a bare time-out.
async function readUntil(read, done, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  let value = await read();
  while (!done(value) && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    value = await read();
  }
  return value;
}

// Runs `body` with a WebDriver session on the automation build, inside its own X session.
async function withSession({ driver }, body) {
  const { newSession } = require('./webdriver');
  const session = await newSession(driver.base, automation);
  try {
    await session.navigate('app://localhost/');
    // The board builds its list once its modules have loaded, a moment after the document has.
    await readUntil(() => session.execute("return document.querySelector('.tz-row') !== null"), Boolean, 30000);
    return await body(session);
  } finally {
    await session.close().catch(() => {});
  }
}

// Resolves or rejects a promise made by `expression` in the page, reporting both outcomes.
function settle(session, expression) {
  return session.executeAsync(`
    const done = arguments[arguments.length - 1];
    Promise.resolve().then(() => ${expression})
      .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error) }));
  `);
}

module.exports = { shipped, automation, useDesktop, readUntil, withSession, settle };
