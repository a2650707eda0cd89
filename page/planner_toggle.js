// Opens and closes the meeting planner from its button in the header and by Ctrl+M (Cmd+M); the
// primary menu lists the key with the others. The planner's module loads when it is first opened,
// so start-up never pays for it.
import { addStyles } from './feature_styles.js';

addStyles(`
/* After the big time in the Tab order, drawn at the header's top left. */
.planner-toggle { top: 0.75rem; left: 1.5rem; right: auto; }
`);

const PLANNER_KEY = 'm';

// Gives the board { loaded(), toggleLoaded() }: whether the planner has arrived, and its toggle at
// once (nothing before it has arrived), for the board's test hook.
export function setUp(board) {
  let planner = null;
  let view = null;

  function toggle() {
    planner ??= import('./meeting_planner.js').then((module) => {
      view = module.setUp(board);
      return view;
    });
    planner.then((shown) => shown.toggle()).catch(() => {});
  }

  board.elements.plannerButton.addEventListener('click', toggle);
  window.addEventListener('keydown', (e) => {
    if (typeof e.key !== 'string' || e.key.toLowerCase() !== PLANNER_KEY) return;
    if (!(e.ctrlKey || e.metaKey) || e.altKey || e.shiftKey) return;
    e.preventDefault();
    toggle();
  });
  return { loaded: () => view !== null, toggleLoaded: () => view?.toggle() };
}
