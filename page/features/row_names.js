// Each row's name for assistive technology, which reads the row as one line:
// "Tokyo, Asia, 23:05, Friday 12 Jan, plus 9 hours, pinned, asleep".

// An offset from the reference zone as a screen reader should say it: "plus 5 hours 30 minutes".
function spokenOffset(minutes) {
  if (!Number.isFinite(minutes) || minutes === 0) return '';
  const size = Math.abs(minutes);
  const hours = Math.floor(size / 60);
  const rest = size % 60;
  const words = [];
  if (hours) words.push(hours + (hours === 1 ? ' hour' : ' hours'));
  if (rest) words.push(rest + (rest === 1 ? ' minute' : ' minutes'));
  return (minutes > 0 ? 'plus ' : 'minus ') + words.join(' ');
}

// The texts a row shows; those not drawn yet are left out. `notes` is the line under its date.
function rowName({ city, region, time = '', date = '', offsetMinutes = 0, change = '', pinned, notes = '' }) {
  return [city, region, time, date, spokenOffset(offsetMinutes), change, pinned ? 'pinned' : '', notes]
    .filter((part) => part !== '').join(', ');
}

// Gives the board its row namer.
export function setUp() {
  return rowName;
}
