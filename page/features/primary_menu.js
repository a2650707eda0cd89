// The application's own menu, as desktop applications have it: a button in the title bar (and F10
// anywhere) opens "Keyboard Shortcuts" and "About Horalo". In an ordinary browser, where the title
// bar is hidden, F10 opens it at the top right. Both dialogs take the board's dialog look.

import { addStyles } from './feature_styles.js';

addStyles(`
.primary-menu { position: fixed; top: 36px; right: 8px; left: auto; }
.primary-dialog { width: 420px; max-width: calc(100vw - 32px); max-height: calc(100vh - 64px); overflow-y: auto; }
.primary-dialog-body { font-size: 0.85rem; font-weight: 200; color: var(--accent); margin-bottom: 20px; line-height: 1.5; }
.primary-dialog-body p { margin: 0 0 8px; }
.primary-dialog-body a { color: var(--accent); }
.about-name { font-size: 1.4rem; font-weight: 700; }
.about-small { font-size: 0.75rem; color: var(--subtle); }
.shortcut-group { font-size: 0.7rem; text-transform: uppercase; letter-spacing: 0.1em; color: var(--subtle); margin: 12px 0 4px; }
.shortcut-list { display: grid; grid-template-columns: max-content 1fr; gap: 4px 16px; margin: 0; }
.shortcut-list dt { font-weight: 700; white-space: nowrap; }
.shortcut-list dd { margin: 0; }
`);

// Every shortcut the board has, by where it works: [group, [[keys, what they do], ...]].
export const SHORTCUTS = [
  ['Anywhere', [
    ['Ctrl+F or F', 'Search for a city'],
    ['Ctrl+R or R', 'Back to the current time'],
    ['Ctrl+M', 'Open or close the meeting planner'],
    ['F10', 'Open the main menu'],
    ['Tab, Shift+Tab', 'Move between the title bar, Reset, the time, the search, the list and floating clocks'],
  ]],
  ['The big time', [
    ['Right or Up, Left or Down', 'Next or previous quarter hour'],
    ['Shift+arrows', 'Next or previous whole hour'],
    ['Page Up, Page Down', 'A day later or earlier'],
    ['Enter', 'Type a time, such as "9pm" or "tomorrow 14:00"'],
  ]],
  ['The search', [
    ['Enter', 'Set the time to the answer of a time and a place, such as "9am tokyo"'],
  ]],
  ['The list', [
    ['Up, Down', 'Next or previous zone'],
    ['Home, End', 'First or last zone'],
    ['Page Up, Page Down', 'A page of zones up or down'],
    ['Enter', 'Pin or unpin the zone'],
    ['Menu or Shift+F10', 'Open the zone\'s menu'],
  ]],
  ['Menus and dialogs', [
    ['Up, Down, Home, End', 'Move among the items'],
    ['Enter or Space', 'Choose the item'],
    ['Escape', 'Close the menu, the dialog or a floating clock'],
  ]],
];

const FADE_MS = 300;
const GEONAMES = 'https://www.geonames.org/';
const CC_BY = 'https://creativecommons.org/licenses/by/4.0/';
const OFL = 'https://openfontlicense.org/';
const numbers = new Intl.NumberFormat('en-GB');

function element(tag, className, text) {
  const made = document.createElement(tag);
  if (className) made.className = className;
  if (text !== undefined) made.textContent = text;
  return made;
}

function link(text, href) {
  const made = element('a', '', text);
  made.href = href;
  made.target = '_blank';
  made.rel = 'noopener noreferrer';
  return made;
}

function paragraph(className, ...parts) {
  const made = element('p', className);
  made.append(...parts);
  return made;
}

// What About says of the data the page knows for itself: the place index's count of cities and
// countries, and the edition the generated modules were built from.
async function pageData() {
  const [places, forms] = await Promise.allSettled([import('../core/place_index.js'), import('../core/zone_abbreviations.js')]);
  const index = places.status === 'fulfilled' ? places.value.default : null;
  const cities = typeof index?.cities === 'string' ? index.cities.split('\n').filter(Boolean).length : 0;
  const countries = Array.isArray(index?.countries) ? index.countries.length : 0;
  const edition = forms.status === 'fulfilled' && typeof forms.value.edition === 'string' ? forms.value.edition : '';
  return { cities, countries, edition };
}

const MENU_BUTTON =
  '<div class="titlebar-button" id="titlebar-menu" role="button" tabindex="0" aria-label="Main menu" ' +
    'aria-haspopup="menu" aria-controls="primary-menu" aria-expanded="false" aria-keyshortcuts="F10">' +
    '<svg width="12" height="10" aria-hidden="true"><path d="M 0,1.5 H 12 M 0,5 H 12 M 0,8.5 H 12"/></svg></div>';

function ask(bridge, op) {
  if (!bridge) return Promise.resolve('');
  return new Promise((resolve) => resolve(bridge.invoke(op)))
    .then((value) => (typeof value === 'string' ? value : ''), () => '');
}

export function setUp(board) {
  const { bridge } = board;
  // First in the title bar, in the native window only.
  board.elements.titleBar?.insertAdjacentHTML('afterbegin', MENU_BUTTON);
  const button = board.elements.titleBar ? document.getElementById('titlebar-menu') : null;

  const menu = element('div', 'custom-context-menu primary-menu');
  menu.id = 'primary-menu';
  menu.setAttribute('role', 'menu');
  menu.setAttribute('aria-label', 'Main menu');
  const items = [['Keyboard Shortcuts', () => openDialog('shortcuts')], ['About Horalo', () => openDialog('about')]]
    .map(([label, run]) => {
      const item = element('div', 'cm-item', label);
      item.setAttribute('role', 'menuitem');
      item.tabIndex = -1;
      item.addEventListener('click', () => {
        closeMenu(false);
        run();
      });
      return item;
    });
  menu.append(...items);
  // Under the button in the native window; in a browser, without the title bar, at the top right.
  if (!button) menu.style.top = '8px';
  document.body.append(menu);

  const overlay = element('div', 'rename-overlay');
  const dialog = element('div', 'dialog-card primary-dialog');
  dialog.setAttribute('role', 'dialog');
  dialog.setAttribute('aria-modal', 'true');
  dialog.setAttribute('aria-labelledby', 'primary-dialog-title');
  const title = element('div', 'rename-title');
  title.id = 'primary-dialog-title';
  const body = element('div', 'primary-dialog-body');
  const closeButton = element('div', 'rename-btn btn-save', 'Close');
  closeButton.setAttribute('role', 'button');
  closeButton.tabIndex = 0;
  const actions = element('div', 'rename-actions');
  actions.append(closeButton);
  dialog.append(title, body, actions);
  overlay.append(dialog);
  overlay.id = 'primary-dialog';
  document.body.append(overlay);

  let opener = null;
  let hideTimer = 0;
  let shown = 0;

  function openMenu() {
    if (menu.classList.contains('active')) return;
    opener = document.activeElement;
    clearTimeout(hideTimer);
    menu.style.display = 'block';
    button?.setAttribute('aria-expanded', 'true');
    requestAnimationFrame(() => {
      menu.classList.add('active');
      items[0].focus({ preventScroll: true });
    });
  }

  function closeMenu(giveBackFocus) {
    if (menu.style.display !== 'block') return;
    menu.classList.remove('active');
    menu.style.display = 'none';
    button?.setAttribute('aria-expanded', 'false');
    if (giveBackFocus && opener instanceof HTMLElement) opener.focus({ preventScroll: true });
  }

  function fillShortcuts() {
    title.textContent = 'Keyboard Shortcuts';
    for (const [group, keys] of SHORTCUTS) {
      body.append(element('div', 'shortcut-group', group));
      const list = element('dl', 'shortcut-list');
      for (const [press, does] of keys) list.append(element('dt', '', press), element('dd', '', does));
      body.append(list);
    }
  }

  function fillAbout(at) {
    title.textContent = 'About Horalo';
    const name = paragraph('about-name', 'Horalo');
    const version = paragraph('about-small');
    const rules = paragraph('about-small');
    const places = paragraph('about-small');
    body.append(
      name, version,
      paragraph('', 'A world clock and time-zone converter.'),
      rules, places,
      paragraph('about-small', 'Fonts: Rubik, by the Rubik Project Authors, under the ', link('SIL Open Font License 1.1', OFL), '.'),
      paragraph('about-small', 'Cities and their populations: ', link('GeoNames', GEONAMES), ', under ',
        link('Creative Commons Attribution 4.0 (CC BY 4.0)', CC_BY), '; cut to places of at least 15,000 people.'),
      paragraph('about-small', 'Zones, their names, links and abbreviations: the tz database (public domain).'),
    );
    Promise.all([ask(bridge, 'skiff:app.version'), ask(bridge, 'zone_rules_edition'), pageData()])
      .then(([appVersion, inUse, data]) => {
        if (shown !== at) return;
        version.textContent = appVersion ? 'Version ' + appVersion : '';
        // Outside the native window the page cannot know the rules its engine uses, only the
        // edition its own place data came from.
        if (inUse) rules.textContent = 'Time zone rules: tz database ' + inUse;
        else if (data.edition) rules.textContent = 'Place data built from tz database ' + data.edition;
        if (data.cities > 0) {
          places.textContent = 'The search knows ' + numbers.format(data.cities) + ' cities and ' +
            numbers.format(data.countries) + ' countries.';
        }
      });
  }

  function openDialog(kind) {
    clearTimeout(hideTimer);
    body.textContent = '';
    shown += 1;
    overlay.dataset.kind = kind;
    if (kind === 'about') fillAbout(shown);
    else fillShortcuts();
    overlay.style.display = 'flex';
    requestAnimationFrame(() => {
      overlay.classList.add('active');
      closeButton.focus({ preventScroll: true });
    });
  }

  function closeDialog() {
    if (overlay.style.display !== 'flex') return;
    overlay.classList.remove('active');
    clearTimeout(hideTimer);
    hideTimer = setTimeout(() => {
      overlay.style.display = 'none';
    }, FADE_MS);
    if (opener instanceof HTMLElement && opener.isConnected) opener.focus({ preventScroll: true });
  }

  menu.addEventListener('keydown', (e) => {
    e.stopPropagation();
    const at = items.indexOf(document.activeElement);
    const moves = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: items.length - 1 };
    if (e.key in moves) {
      e.preventDefault();
      items[(moves[e.key] + items.length) % items.length].focus();
    } else if (e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      if (at >= 0) items[at].click();
    } else if (e.key === 'Escape' || e.key === 'F10') {
      e.preventDefault();
      closeMenu(true);
    } else if (e.key === 'Tab') {
      e.preventDefault();
      closeMenu(true);
    }
  });

  // Tab stays inside the dialog; keys never reach the board behind it.
  dialog.addEventListener('keydown', (e) => {
    e.stopPropagation();
    if (e.key === 'Escape') {
      e.preventDefault();
      closeDialog();
    } else if ((e.key === 'Enter' || e.key === ' ') && e.target === closeButton) {
      e.preventDefault();
      closeDialog();
    } else if (e.key === 'Tab') {
      const stops = [...dialog.querySelectorAll('a[href]'), closeButton];
      const at = stops.indexOf(document.activeElement);
      e.preventDefault();
      stops[(at + (e.shiftKey ? -1 : 1) + stops.length) % stops.length].focus();
    }
  });
  closeButton.addEventListener('click', closeDialog);
  overlay.addEventListener('mousedown', (e) => {
    if (e.target === overlay) closeDialog();
  });

  window.addEventListener('mousedown', (e) => {
    if (!menu.contains(e.target) && !button?.contains(e.target)) closeMenu(false);
  });
  window.addEventListener('keydown', (e) => {
    if (e.key !== 'F10' || e.shiftKey || e.ctrlKey || e.altKey || e.metaKey) return;
    if (overlay.style.display === 'flex') return;
    e.preventDefault();
    openMenu();
  });
  if (button) {
    button.addEventListener('click', () => {
      if (menu.style.display === 'block') closeMenu(true);
      else openMenu();
    });
    button.addEventListener('keydown', (e) => {
      if (e.key !== 'Enter' && e.key !== ' ' && e.key !== 'ArrowDown') return;
      e.preventDefault();
      e.stopPropagation();
      openMenu();
    });
  }
}
