// A second start while the program runs, beside gnome-clocks' (bench/hand_off.sh).
import { fixed, read, recorded } from './figures.mjs';

export function handOffFigures() {
  return Object.fromEntries(read('hand_off.jsonl').split('\n').filter(Boolean)
    .map((line) => JSON.parse(line)).map((run) => [run.program, run]));
}

export function writeHandOff({ say, table }, handOff) {
  if (handOff.horalo && handOff.gnome_clocks) {
    say('## A second start');
    say();
    say('`bench/hand_off.sh`: on one session bus and one X server, each program is started and shown, then started ' +
      `again ${handOff.horalo.starts} times; each figure runs from the later start's fork until it exits, having had ` +
      `the running window presented ${recorded('hand_off.jsonl')}. Milliseconds.`);
    say();
    table(['program', 'starts', 'median', 'each start'], ['horalo', 'gnome_clocks'].map((name) => [
      name === 'horalo' ? 'Horalo' : 'gnome-clocks', String(handOff[name].starts), fixed(handOff[name].median_ms, 1),
      handOff[name].ms.map((ms) => fixed(ms, 1)).join(', ')]));
  }

}
