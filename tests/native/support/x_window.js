// Reads and drives native windows with the X tools, as a person's desktop would see them.
const { execFileSync } = require('node:child_process');

function x(env, command, args) {
  return execFileSync(command, args, { env, stdio: ['ignore', 'pipe', 'ignore'] }).toString();
}

function findWindows(env, name) {
  try {
    return x(env, 'xdotool', ['search', '--onlyvisible', '--name', `^${name}$`]).trim().split('\n')
      .filter(Boolean);
  } catch {
    return [];
  }
}

function geometry(env, id) {
  const text = x(env, 'xwininfo', ['-id', id]);
  const read = (label) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(text)[1]);
  return {
    x: read('Absolute upper-left X'), y: read('Absolute upper-left Y'),
    width: read('Width'), height: read('Height'),
  };
}

function property(env, id, name) {
  return x(env, 'xprop', ['-id', id, name]);
}

function netWmState(env, id) {
  return property(env, id, '_NET_WM_STATE');
}

// Asks the window to close the way a window manager does (WM_DELETE_WINDOW).
function requestClose(env, id) {
  x(env, 'wmctrl', ['-i', '-c', id]);
}

module.exports = { findWindows, geometry, property, netWmState, requestClose, x };
