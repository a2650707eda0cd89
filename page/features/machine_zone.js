// Keeps the board's reference zone on the machine's zone. The engine reads the machine's zone once,
// at start, so where the host follows it (the native window) the board takes the zone the host
// reports, at start and on every change, and never again the engine's. A name the engine does not
// know, or one no zone could have, leaves the zone the board has.

import { knownZone } from '../core/zone_time.js';

export function setUp(board) {
  const desktop = board.bridge?.desktop;
  if (typeof desktop?.timeZone !== 'function') return;
  let wanted = null;
  let frame = 0;
  let heardChange = false;
  // The shape of a zone name is the build's table of input limits; the names wait for it in the
  // order they came. Without the table no name is taken.
  const limits = import('../core/input_limits.js');
  const take = (name) => limits.then(({ isZoneName }) => {
    if (!isZoneName(name)) return;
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
  }, () => {});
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
