// Opens and closes the meeting planner from its button in the header and by Ctrl+M (Cmd+M); the
// primary menu lists the key with the others. The planner's module loads when it is first opened,
// so start-up never pays for it.
import { addStyles } from './feature_styles.js';

addStyles(`
/* Drawn at the header's top left. */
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
      view = module.setUp(board, button);
      return view;
    });
    planner.then((shown) => shown.toggle()).catch(() => {});
  }

  // After the big time in the Tab order, at the header's end.
  const button = document.createElement('div');
  button.id = 'open-planner';
  button.className = 'reset-now planner-toggle';
  button.setAttribute('role', 'button');
  button.tabIndex = 0;
  button.setAttribute('aria-expanded', 'false');
  button.textContent = 'Meeting planner';
  board.elements.header.append(button);

  button.addEventListener('click', toggle);
  window.addEventListener('keydown', (e) => {
    if (typeof e.key !== 'string' || e.key.toLowerCase() !== PLANNER_KEY) return;
    if (!(e.ctrlKey || e.metaKey) || e.altKey || e.shiftKey) return;
    e.preventDefault();
    toggle();
  });
  return { loaded: () => view !== null, toggleLoaded: () => view?.toggle() };
}
