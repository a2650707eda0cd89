// The scrub area by keyboard: arrows step the base time by the reference zone's wall clock.
import { addStyles } from './feature_styles.js';
import { shiftDays, stepToWall } from '../core/zone_time.js';

addStyles(`
#drag-area:focus { outline: none; }
#drag-area:focus-visible { outline: 1px solid var(--subtle); outline-offset: 4px; border-radius: 8px; }
`);

const QUARTER = 15;
const HOUR = 60;

// The direction of each key's step; Shift makes an arrow step a whole hour.
const ARROWS = { ArrowRight: 1, ArrowUp: 1, ArrowLeft: -1, ArrowDown: -1 };
const PAGES = { PageUp: 1, PageDown: -1 };

export function setUp(board) {
  const area = board.elements.scrubArea;
  area.tabIndex = 0;
  area.setAttribute('aria-label', 'Time: arrow keys step it, Page Up and Page Down by a day, Enter to type one');
  area.setAttribute('aria-keyshortcuts', 'ArrowRight ArrowLeft ArrowUp ArrowDown PageUp PageDown Enter');

  area.addEventListener('keydown', (e) => {
    // Keys typed in the time field inside the area are the field's own.
    if (e.target !== area || e.isComposing || e.altKey || e.ctrlKey || e.metaKey) return;
    const zone = board.referenceZone();
    const shown = board.baseTime();
    let next = null;
    if (e.key in ARROWS) {
      next = stepToWall(zone, shown, e.shiftKey ? HOUR : QUARTER, ARROWS[e.key]);
    } else if (e.key in PAGES) {
      next = shiftDays(zone, shown, PAGES[e.key]);
    } else if (e.key === 'Enter') {
      e.preventDefault();
      board.openTimeEntry(zone);
      return;
    } else {
      return;
    }
    e.preventDefault();
    if (next !== null) board.setBaseTime(next, { pulse: true });
  });
}
