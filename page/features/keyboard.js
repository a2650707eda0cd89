// Keyboard use of the board: the list as one Tab stop with arrow keys among its rows, the row menu,
// the rename dialog and the floating windows, and Enter or Space on the controls drawn as divs.

import { addStyles } from './feature_styles.js';

addStyles(`
/* Rows, bar buttons and menu items draw the ring inside: the list, the bar and the menu clip what lies outside. */
:focus-visible { outline: 2px solid var(--accent); outline-offset: 2px; }
.tz-row:focus-visible, .titlebar-button:focus-visible, .cm-item:focus-visible { outline-offset: -2px; }
.cm-item:focus-visible { background: var(--pinned-bg); }
`);

export function setUp(board) {
  const {
    list: listEl, menu: menuEl, renameOverlay: overlayEl, renameInput, renameCancel, renameSave,
    search, clearSearch,
  } = board.elements;

  // The zone whose row is the list's Tab stop; it stays the stop across rebuilds and searches.
  let stopZone = null;
  let focusInList = false;
  // Whether the last thing the user did was a key press: focus that follows a pointer never scrolls.
  let byKeyboard = false;
  let menuZone = null;
  let dialogOpener = null;
  // The element that last held the focus outside the menu and the dialog: where a closed dialog returns it.
  let lastFocus = null;

  function shownRows() {
    return [...listEl.children].filter((row) => row.style.display !== 'none');
  }

  function rowOf(tz) {
    const row = board.rowOf(tz);
    return row && listEl.contains(row) ? row : null;
  }

  function makeStop(row) {
    for (const other of listEl.querySelectorAll('.tz-row[tabindex="0"]')) {
      if (other !== row) other.tabIndex = -1;
    }
    if (row) {
      row.tabIndex = 0;
      stopZone = row.dataset.id;
    }
  }

  function placeStop() {
    const rows = shownRows();
    const row = rowOf(stopZone);
    makeStop(row && rows.includes(row) ? row : rows[0] ?? null);
  }

  function focusRow(row) {
    if (!row) return;
    makeStop(row);
    board.updateRow(row, row.dataset.id);
    row.focus({ preventScroll: true });
    if (byKeyboard) row.scrollIntoView({ block: 'nearest' });
  }

  function pageSize(rows) {
    const height = rows[0]?.offsetHeight || 80;
    return Math.max(1, Math.floor(listEl.clientHeight / height) - 1);
  }

  function openMenuAt(row) {
    const box = row.getBoundingClientRect();
    board.showCM(row.dataset.id, box.left + 24, box.top + box.height / 2);
  }

  // A menu key press also makes the engine send a context-menu event, which must not move the menu.
  let menuByKey = false;

  function onListKey(e) {
    const row = e.target instanceof Element ? e.target.closest('.tz-row') : null;
    if (!row || e.altKey || e.ctrlKey || e.metaKey) return;
    if (e.key === 'ContextMenu' || (e.key === 'F10' && e.shiftKey)) {
      e.preventDefault();
      menuByKey = true;
      setTimeout(() => { menuByKey = false; });
      openMenuAt(row);
      return;
    }
    if (e.target !== row || e.shiftKey) return;
    if (e.key === 'Enter') {
      e.preventDefault();
      board.togglePin(row.dataset.id);
      return;
    }
    const rows = shownRows();
    const at = rows.indexOf(row);
    const steps = { ArrowDown: 1, ArrowUp: -1, PageDown: pageSize(rows), PageUp: -pageSize(rows) };
    let next;
    if (e.key in steps) next = Math.min(rows.length - 1, Math.max(0, at + steps[e.key]));
    else if (e.key === 'Home') next = 0;
    else if (e.key === 'End') next = rows.length - 1;
    else return;
    e.preventDefault();
    focusRow(rows[next]);
  }

  function menuItems() {
    return [...menuEl.querySelectorAll('.cm-item')].filter((item) => item.offsetParent !== null);
  }

  function onMenuKey(e) {
    const items = menuItems();
    const at = items.indexOf(document.activeElement);
    let next = null;
    if (e.key === 'ArrowDown') next = (at + 1) % items.length;
    else if (e.key === 'ArrowUp') next = (at - 1 + items.length) % items.length;
    else if (e.key === 'Home') next = 0;
    else if (e.key === 'End') next = items.length - 1;
    else if (e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      items[at]?.click();
      return;
    } else if (e.key === 'Escape' || e.key === 'Tab') {
      e.preventDefault();
      board.closeCM();
      return;
    } else return;
    e.preventDefault();
    items[next]?.focus();
  }

  function onMenuOpened(tz) {
    menuZone = tz;
    menuItems()[0]?.focus({ preventScroll: true });
  }

  function onMenuClosed() {
    const focus = document.activeElement;
    if (!focus || focus === document.body || menuEl.contains(focus)) focusRow(rowOf(menuZone));
  }

  function dialogButtons() {
    return [renameInput, renameCancel, renameSave];
  }

  function onDialogKey(e) {
    if (e.key === 'Escape' && e.target !== renameInput) {
      e.preventDefault();
      renameCancel.click();
    } else if (e.key === 'Tab') {
      const stops = dialogButtons();
      const at = stops.indexOf(document.activeElement);
      e.preventDefault();
      stops[(at + (e.shiftKey ? -1 : 1) + stops.length) % stops.length].focus();
    }
  }

  function onDialogOpened() {
    dialogOpener = lastFocus;
  }

  function onDialogClosed() {
    const focus = document.activeElement;
    if (!focus || focus === document.body || overlayEl.contains(focus)) {
      // A saved label rebuilds the list, so a row that opened the dialog is gone: the zone's new row takes it.
      const opener = dialogOpener;
      if (opener?.isConnected && !opener.classList.contains('tz-row')) opener.focus({ preventScroll: true });
      else focusRow(rowOf(board.menuZone()));
    }
    dialogOpener = null;
  }

  function closeFloatingWindow(win) {
    board.closeFloatingWindow(win.dataset.id);
    // The window fades out before it goes; its zone's row takes the focus at once.
    focusRow(rowOf(win.dataset.id) ?? shownRows()[0] ?? null);
  }

  // Enter and Space press the controls that are divs or icons, as they would press a native button.
  function pressControl(e) {
    const control = e.target instanceof Element ? e.target : null;
    if (!control || control.getAttribute('role') !== 'button' || control instanceof HTMLButtonElement) return false;
    if (e.key !== 'Enter' && e.key !== ' ') return false;
    e.preventDefault();
    if (control.classList.contains('fw-close')) {
      closeFloatingWindow(control.closest('.floating-window'));
    } else {
      control.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, view: window }));
    }
    return true;
  }

  window.addEventListener('keydown', () => { byKeyboard = true; }, true);
  window.addEventListener('pointerdown', () => { byKeyboard = false; }, true);

  document.addEventListener('focusin', (e) => {
    focusInList = listEl.contains(e.target);
    if (!menuEl.contains(e.target) && !overlayEl.contains(e.target)) lastFocus = e.target;
    const row = e.target instanceof Element ? e.target.closest('.tz-row') : null;
    if (row && listEl.contains(row)) makeStop(row);
  });

  document.addEventListener('keydown', (e) => {
    if (e.defaultPrevented || e.isComposing) return;
    if (pressControl(e)) return;
    const target = e.target instanceof Element ? e.target : null;
    if (!target) return;
    if (menuEl.contains(target)) onMenuKey(e);
    else if (overlayEl.contains(target)) onDialogKey(e);
    else if (listEl.contains(target)) onListKey(e);
    else if (e.key === 'Escape' && target.closest('.floating-window')) {
      e.preventDefault();
      closeFloatingWindow(target.closest('.floating-window'));
    }
  });

  listEl.addEventListener('contextmenu', (e) => {
    if (!menuByKey) return;
    e.preventDefault();
    e.stopImmediatePropagation();
  }, true);

  // A rebuild replaces every row; the Tab stop and a focus that was on a row follow its zone.
  board.on('list-built', () => {
    placeStop();
    const focus = document.activeElement;
    if (focusInList && (!focus || focus === document.body)) focusRow(rowOf(stopZone));
  });
  // The clear control takes the focus only while it shows.
  let clearShown = false;
  board.on('search-applied', () => {
    const shown = clearSearch.classList.contains('visible');
    if (shown !== clearShown) {
      clearShown = shown;
      clearSearch.setAttribute('tabindex', shown ? '0' : '-1');
      clearSearch.setAttribute('aria-hidden', shown ? 'false' : 'true');
      if (!shown && document.activeElement === clearSearch) search.focus();
    }
    placeStop();
  });
  board.on('menu-opened', onMenuOpened);
  board.on('menu-closed', onMenuClosed);
  board.on('rename-opened', onDialogOpened);
  board.on('rename-closed', onDialogClosed);
}
