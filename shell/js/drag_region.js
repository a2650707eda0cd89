// Presses on an element marked data-skiff-drag move the window (one press) or toggle maximise
// (second press of a double click). Registered before the page's own scripts run, in the capture
// phase, so the page's window listeners never see these presses.
(() => {
  if (!window.skiff) return;
  window.addEventListener('mousedown', (event) => {
    const target = event.target;
    if (!(target instanceof Element)) return;
    const mark = target.getAttribute('data-skiff-drag');
    if (mark === null || mark === 'false') return;
    if (event.button !== 0 || (event.detail !== 1 && event.detail !== 2)) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    const op = event.detail === 1 ? 'start_dragging' : 'internal_toggle_maximize';
    window.skiff.invoke('skiff:window.' + op).catch(() => {});
  }, true);
})();
