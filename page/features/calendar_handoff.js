// Hands a meeting to the calendar. The native window asks the host, which writes the event to a
// private file and opens it with the desktop's calendar; the page sends only the event's fields.
// A browser downloads the same event as an .ics file.
import { eventCalendar, eventFileName, wellFormed } from './icalendar.js';

const PRODUCT = '-//Horalo//Meeting planner//EN';
// The host's refusal when no application on the desktop opens calendar files.
const NO_HANDLER = 'no application opens text/calendar';

function randomUid() {
  const bytes = crypto.getRandomValues(new Uint8Array(16));
  return [...bytes].map((b) => b.toString(16).padStart(2, '0')).join('') + '@horalo';
}

function download(text, name) {
  const url = URL.createObjectURL(new Blob([text], { type: 'text/calendar' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.hidden = true;
  document.body.appendChild(link);
  link.click();
  link.remove();
  // The download has taken its copy once the click's task is over.
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

/**
 * Adds `event` ({ start, end, summary, description }) to the calendar; `startWall` is the span's
 * start on the planner's clock, for the download's name. Resolves with words for the user when
 * something needs saying ('' when the calendar took it), never rejects.
 */
export function addToCalendar(board, event, startWall) {
  const { start, end, summary, description } = event;
  if (typeof board.bridge?.invoke !== 'function') {
    download(eventCalendar({ start, end, summary, description, uid: randomUid(), stamp: Date.now(), product: PRODUCT }),
      eventFileName(startWall));
    return Promise.resolve('');
  }
  // The bridge carries JSON, which has no room for a lone surrogate.
  const fields = { start, end, summary: wellFormed(summary), description: wellFormed(description) };
  return board.bridge.invoke('skiff:calendar.add_event', fields).then(
    () => '',
    (error) => (String(error?.message ?? error).includes(NO_HANDLER)
      ? 'No app on this desktop opens calendar files. Copy Meeting Time puts the times on the clipboard instead.'
      : 'The calendar could not take the meeting. Copy Meeting Time puts the times on the clipboard instead.'),
  );
}
