// When the planner's zones work, worked out to the minute: each zone's working hours become spans
// of instants, and the day shown is cut where any span starts or ends. A zone half an hour or a
// quarter off its neighbours then shares exactly the minutes it really shares.
import { DAY_MS, addDays, instantOfWall, wallOf, weekdayOf } from '../core/zone_time.js';

const DAY_MINUTES = 1440;

function instantAt(tz, date, minutes) {
  const day = minutes >= DAY_MINUTES ? addDays(date, 1) : date;
  const inDay = minutes % DAY_MINUTES;
  return instantOfWall(tz, { ...day, hour: Math.floor(inDay / 60), minute: inDay % 60 })?.instant ?? null;
}

/**
 * The spans of [from, to) in which `tz` works under `hours` ({ start, end, days }, as the working
 * hours module keeps them), as sorted, separate { start, end } instants. Hours that start the day
 * before and run past midnight count too.
 */
export function workingSpans(tz, hours, from, to) {
  const spans = [];
  const first = wallOf(tz, from - DAY_MS);
  const last = wallOf(tz, to);
  for (let date = { year: first.year, month: first.month, day: first.day }, step = 0; step < 5; step += 1) {
    if (hours.days.includes(weekdayOf(date))) {
      const start = instantAt(tz, date, hours.start);
      const end = instantAt(tz, date, hours.end);
      if (start !== null && end !== null && end > from && start < to && end > start) {
        const span = { start: Math.max(from, start), end: Math.min(to, end) };
        const previous = spans[spans.length - 1];
        if (previous && span.start <= previous.end) previous.end = Math.max(previous.end, span.end);
        else spans.push(span);
      }
    }
    if (date.year === last.year && date.month === last.month && date.day === last.day) break;
    date = addDays(date, 1);
  }
  return spans;
}

/**
 * [from, to) cut into runs by how many of `spansByZone` (one list of spans per zone) work in them:
 * [{ start, end, count }], neighbouring runs of the same count joined.
 */
export function workingCounts(spansByZone, from, to) {
  const cuts = new Set([from, to]);
  for (const spans of spansByZone) {
    for (const { start, end } of spans) {
      cuts.add(start);
      cuts.add(end);
    }
  }
  const sorted = [...cuts].filter((at) => at >= from && at <= to).sort((a, b) => a - b);
  const runs = [];
  for (let i = 0; i + 1 < sorted.length; i += 1) {
    const start = sorted[i];
    const end = sorted[i + 1];
    const count = spansByZone.filter((spans) => spans.some((span) => span.start <= start && span.end > start)).length;
    const previous = runs[runs.length - 1];
    if (previous && previous.count === count) previous.end = end;
    else runs.push({ start, end, count });
  }
  return runs;
}
