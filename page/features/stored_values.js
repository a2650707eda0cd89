// Values kept in local storage by the board and its modules. A stored text that cannot be used whole
// is never lost: it is copied under "<key>.unreadable" before the key is first rewritten.

export const UNREADABLE_SUFFIX = '.unreadable';

// Raw stored texts that could not be used whole; each is backed up before its key is first rewritten.
const unreadableStored = new Map();

// Reads a stored value through `convert(parsed)`, which answers { value, whole }; whatever cannot
// be used whole is remembered for a backup.
export function readStored(key, convert, fallback) {
  let raw = null;
  try {
    raw = window.localStorage.getItem(key);
  } catch {
    return fallback;
  }
  if (raw === null) return fallback;
  let parsed;
  try {
    parsed = JSON.parse(raw);
  } catch {
    unreadableStored.set(key, raw);
    return fallback;
  }
  const { value, whole } = convert(parsed);
  if (!whole) unreadableStored.set(key, raw);
  return value;
}

// A stored value the board used only in part is backed up before the key is first rewritten.
export function keepStoredOriginal(key) {
  if (unreadableStored.has(key)) return;
  try {
    const raw = window.localStorage.getItem(key);
    if (raw !== null) unreadableStored.set(key, raw);
  } catch {
    // Storage that cannot be read now has nothing to lose.
  }
}

// The stored original is kept whenever its backup cannot be written first; the page carries on in memory.
export function writeStored(key, value) {
  try {
    const storage = window.localStorage;
    if (unreadableStored.has(key)) {
      storage.setItem(key + UNREADABLE_SUFFIX, unreadableStored.get(key));
      unreadableStored.delete(key);
    }
    storage.setItem(key, JSON.stringify(value));
  } catch {
    // Quota or disabled storage: the in-memory state stays the truth for this run.
  }
}
