// Each row's name for assistive technology, which reads the row as one line:
// "Tokyo, Asia, 23:05, Friday 12 Jan, plus 9 hours, pinned".

// "+9h" or "-3:30h" as a screen reader should say it.
function spokenOffset(offset) {
  const match = /^([+-])(\d+)(?::(\d+))?h$/.exec(offset);
  if (!match) return '';
  const hours = Number(match[2]);
  const minutes = Number(match[3] || 0);
  const words = [];
  if (hours) words.push(hours + (hours === 1 ? ' hour' : ' hours'));
  if (minutes) words.push(minutes + (minutes === 1 ? ' minute' : ' minutes'));
  return (match[1] === '+' ? 'plus ' : 'minus ') + words.join(' ');
}

// The texts a row shows; those not drawn yet are left out.
function rowName({ city, region, time = '', date = '', offset = '', change = '', pinned }) {
  return [city, region, time, date, spokenOffset(offset), change, pinned ? 'pinned' : '']
    .filter((part) => part !== '').join(', ');
}

useRowNames(rowName);
