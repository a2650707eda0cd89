// Today's names for the engine's zones. Engines list some zones under a name that the tz database
// keeps only as a link to a newer one (Asia/Calcutta for Asia/Kolkata); such a row shows the newer
// name, while the engine's identifier stays what the page formats with and stores.
import links from './zone_links.js';
import { cityOf } from './zone_time.js';

function todayOf(tz) {
  return Object.prototype.hasOwnProperty.call(links, tz) ? links[tz] : tz;
}

function cityKey(tz) {
  return cityOf(tz).toLowerCase();
}

function editDistance(a, b) {
  let previous = Array.from({ length: b.length + 1 }, (_, i) => i);
  for (let i = 1; i <= a.length; i += 1) {
    const next = [i];
    for (let j = 1; j <= b.length; j += 1) {
      next[j] = Math.min(previous[j] + 1, next[j - 1] + 1, previous[j - 1] + (a[i - 1] === b[j - 1] ? 0 : 1));
    }
    previous = next;
  }
  return previous[b.length];
}

// engineZones: the engine's identifiers. Returns today's identifier per renamed zone (current), the
// tz database's answer to which zone a name means today (todayOf), its links, and adoptStored,
// which moves pins and labels stored under another spelling of a listed zone onto it.
function nameZones(engineZones) {
  const listed = new Set(engineZones);
  const claims = new Map();
  for (const tz of engineZones) {
    const today = todayOf(tz);
    // Only a place renamed is renamed: an alias such as UTC for Etc/UTC keeps its own name.
    if (today === tz || listed.has(today) || !tz.includes('/') || !today.includes('/') || today.startsWith('Etc/')) continue;
    if (!claims.has(today)) claims.set(today, []);
    claims.get(today).push(tz);
  }
  // Zones merged into one keep their own names (Uzhgorod into Kyiv); only the one closest in
  // spelling is the same place renamed (Kiev), so no name is shown twice.
  const current = new Map();
  for (const [today, zones] of claims) {
    let best = zones[0];
    for (const tz of zones) {
      if (editDistance(cityKey(tz), cityKey(today)) < editDistance(cityKey(best), cityKey(today))) best = tz;
    }
    current.set(best, today);
  }
  const byToday = new Map();
  for (const tz of engineZones) {
    const today = todayOf(tz);
    if (!byToday.has(today) || tz === today || current.get(tz) === today) byToday.set(today, tz);
  }
  const engineIdOf = (tz) => (listed.has(tz) ? tz : byToday.get(todayOf(tz)) ?? tz);
  // Pins and labels stored under another spelling of a listed zone apply to that zone; a label
  // stored under the engine's own spelling wins. Like the stored map, the result has no prototype,
  // so no stored name clashes with an object's own.
  // `whole` is false when a label had to give way to another of the same zone, so the board keeps
  // the stored original before it first writes the labels again.
  const adoptStored = (pinned, labels) => {
    const adopted = Object.create(null);
    let whole = true;
    for (const [tz, label] of Object.entries(labels)) {
      const id = engineIdOf(tz);
      if (id === tz || !(id in labels || id in adopted)) adopted[id] = label;
      else whole = false;
    }
    return { pinned: [...new Set(pinned.map(engineIdOf))], labels: adopted, whole };
  };
  return { current, todayOf, links, adoptStored };
}

// Gives the board the naming of its zones: { current, todayOf, links, adoptStored }.
export function setUp(board) {
  return nameZones(board.zones());
}
