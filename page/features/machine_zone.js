// Keeps the board's reference zone on the machine's zone. The engine reads the machine's zone once,
// at start, so where the host follows it (the native window) the board takes the zone the host
// reports, at start and on every change, and never again the engine's. A name the engine does not
// know, or one no zone could have, leaves the zone the board has.

import { knownZone } from '../core/zone_time.js';

// Longer than any name the tz database has ever used.
const MAX_NAME = 64;
const ZONE_SHAPE = /^[A-Za-z][A-Za-z0-9_+-]*(?:\/[A-Za-z][A-Za-z0-9_+-]*){0,3}$/;

export function setUp(board) {
  const desktop = board.bridge?.desktop;
  if (typeof desktop?.timeZone !== 'function') return;
  let wanted = null;
  let frame = 0;
  let heardChange = false;
  const take = (name) => {
    if (typeof name !== 'string' || name.length > MAX_NAME || !ZONE_SHAPE.test(name)) return;
    const zone = knownZone(name);
    if (zone === null) return;
    wanted = zone;
    // A burst of changes redraws the board once, for the last of them.
    if (!frame) {
      frame = requestAnimationFrame(() => {
        frame = 0;
        board.setReferenceZone(wanted);
      });
    }
  };
  try {
    desktop.onTimeZoneChanged?.((name) => {
      heardChange = true;
      take(name);
    });
  } catch {
    // Without change events the zone read at start still holds.
  }
  // An answer that arrives after a change event is older than it.
  new Promise((resolve) => resolve(desktop.timeZone()))
    .then((name) => { if (!heardChange) take(name); })
    .catch(() => {});
}
