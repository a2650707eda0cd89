// Keyboard use of the board: the list as one Tab stop with arrow keys among its rows, the row menu,
// the rename dialog and the floating windows, and Enter or Space on the controls drawn as divs.
// It talks to the board through togglePin, showCM, closeCM, updateRow and currentCtxTz.

const listEl = document.getElementById('tz-list');
const menuEl = document.getElementById('custom-cm');
const overlayEl = document.getElementById('rename-overlay');
const renameInput = document.getElementById('rename-input');
const renameCancel = document.getElementById('rename-cancel');
const searchInput = document.getElementById('search-input');
const clearSearch = document.getElementById('clear-search');

// The zone whose row is the list's Tab stop; it stays the stop across rebuilds and searches.
let stopZone = null;
let focusInList = false;
// Whether the last thing the user did was a key press: focus that follows a pointer never scrolls.
let byKeyboard = false;
let menuOpen = false;
let menuZone = null;
let dialogOpen = false;
let dialogOpener = null;
// The element that last held the focus outside the menu and the dialog: where a closed dialog returns it.
let lastFocus = null;

function shownRows() {
  return [...listEl.children].filter((row) => row.style.display !== 'none');
}

function rowOf(tz) {
  return tz === null ? null : [...listEl.children].find((row) => row.dataset.id === tz) ?? null;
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
  updateRow(row, row.dataset.id);
  row.focus({ preventScroll: true });
  if (byKeyboard) row.scrollIntoView({ block: 'nearest' });
}

function pageSize(rows) {
  const height = rows[0]?.offsetHeight || 80;
  return Math.max(1, Math.floor(listEl.clientHeight / height) - 1);
}

function openMenuAt(row) {
  const box = row.getBoundingClientRect();
  showCM(row.dataset.id, box.left + 24, box.top + box.height / 2);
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
    togglePin(row.dataset.id);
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
    closeCM();
    return;
  } else return;
  e.preventDefault();
  items[next]?.focus();
}

function onMenuChange() {
  const open = menuEl.classList.contains('active');
  if (open && (!menuOpen || menuZone !== currentCtxTz)) {
    menuZone = currentCtxTz;
    for (const item of menuEl.querySelectorAll('.cm-item')) {
      item.setAttribute('role', 'menuitem');
      item.tabIndex = -1;
    }
    menuEl.setAttribute('aria-label', rowOf(menuZone)?.querySelector('.tz-city')?.textContent || 'Zone');
    menuItems()[0]?.focus({ preventScroll: true });
  } else if (!open && menuOpen) {
    const focus = document.activeElement;
    if (!focus || focus === document.body || menuEl.contains(focus)) focusRow(rowOf(menuZone));
  }
  menuOpen = open;
}

function dialogButtons() {
  return [renameInput, renameCancel, document.getElementById('rename-save')];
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

function onDialogChange() {
  const open = overlayEl.classList.contains('active');
  if (open && !dialogOpen) {
    dialogOpener = lastFocus;
  } else if (!open && dialogOpen) {
    const focus = document.activeElement;
    if (!focus || focus === document.body || overlayEl.contains(focus)) {
      // A saved label rebuilds the list, so a row that opened the dialog is gone: the zone's new row takes it.
      const opener = dialogOpener;
      if (opener?.isConnected && !opener.classList.contains('tz-row')) opener.focus({ preventScroll: true });
      else focusRow(rowOf(currentCtxTz));
    }
    dialogOpener = null;
  }
  dialogOpen = open;
}

function nameFloatingWindow(win) {
  const name = win.querySelector('.fw-city-name')?.textContent ?? '';
  win.setAttribute('role', 'group');
  win.setAttribute('aria-label', name + ' clock');
  const close = win.querySelector('.fw-close');
  if (!close) return;
  close.setAttribute('role', 'button');
  close.setAttribute('aria-label', 'Close ' + name + ' clock');
  close.tabIndex = 0;
}

function closeFloatingWindow(win) {
  const close = win.querySelector('.fw-close');
  if (!close) return;
  close.click();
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
new MutationObserver(() => {
  placeStop();
  const focus = document.activeElement;
  if (focusInList && (!focus || focus === document.body)) focusRow(rowOf(stopZone));
}).observe(listEl, { childList: true });

searchInput.addEventListener('input', placeStop);

// The clear control takes focus only while it shows.
new MutationObserver(() => {
  const shown = clearSearch.classList.contains('visible');
  clearSearch.setAttribute('tabindex', shown ? '0' : '-1');
  clearSearch.setAttribute('aria-hidden', shown ? 'false' : 'true');
  if (!shown && document.activeElement === clearSearch) searchInput.focus();
}).observe(clearSearch, { attributes: true, attributeFilter: ['class'] });

new MutationObserver(onMenuChange).observe(menuEl, { attributes: true, attributeFilter: ['class'] });
new MutationObserver(onDialogChange).observe(overlayEl, { attributes: true, attributeFilter: ['class'] });

new MutationObserver((records) => {
  for (const record of records) {
    for (const node of record.addedNodes) {
      if (node instanceof Element && node.classList.contains('floating-window')) nameFloatingWindow(node);
    }
  }
}).observe(document.body, { childList: true });

placeStop();
