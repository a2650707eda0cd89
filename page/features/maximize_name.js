// Names the title bar's maximise button for what a press does now, Maximise or Restore. The window
// changes size by this button, the bar's double click or the desktop alike, and every change
// resizes the page.
export function setUp(board) {
  const button = board.elements.maximizeButton;
  if (!button || !board.bridge) return;
  const nameButton = () => {
    new Promise((resolve) => resolve(board.bridge.invoke('skiff:window.is_maximized'))).then((maximized) => {
      button.setAttribute('aria-label', maximized === true ? 'Restore' : 'Maximise');
    }).catch(() => {});
  };
  window.addEventListener('resize', nameButton);
  nameButton();
}
