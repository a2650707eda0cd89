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

// The window's pixels as the X server holds them, read through xwd.
function windowImage(env, id) {
  const image = execFileSync('xwd', ['-id', id, '-silent'], { env, maxBuffer: 64 << 20 });
  const field = (index) => image.readUInt32BE(index * 4);
  const [headerSize, width, height] = [field(0), field(4), field(5)];
  const [littleEndian, bitsPerPixel, bytesPerLine, colours] = [field(7) === 0, field(11), field(12), field(19)];
  if (bitsPerPixel !== 32) throw new Error(`xwd gave ${bitsPerPixel} bits per pixel`);
  const start = headerSize + colours * 12;
  const pixel = (x, y) => {
    const at = start + y * bytesPerLine + x * 4;
    return (littleEndian ? image.readUInt32LE(at) : image.readUInt32BE(at)) & 0xffffff;
  };
  // The whole image as rows of red, green and blue bytes.
  const rgb = () => {
    const bytes = Buffer.alloc(width * height * 3);
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) bytes.writeUIntBE(pixel(x, y), (y * width + x) * 3, 3);
    }
    return bytes;
  };
  return { width, height, pixel, rgb };
}

// Whether the lower part of the window, where the zone list sits, shows more than one colour:
// rows of text are drawn there, so the page has loaded and laid out its list.
function listDrawn(env, id) {
  const { width, height, pixel } = windowImage(env, id);
  const seen = new Set();
  for (let y = Math.floor(height * 0.6); y < height * 0.95; y += 7) {
    for (let x = Math.floor(width * 0.1); x < width * 0.9; x += 5) seen.add(pixel(x, y));
  }
  return seen.size > 1;
}

// The pixels of a square around a point, as text to compare with a later reading.
function pixelsAround(env, id, { x, y }, radius) {
  const { width, height, pixel } = windowImage(env, id);
  const values = [];
  for (let row = Math.max(0, y - radius); row < Math.min(height, y + radius); row++) {
    for (let column = Math.max(0, x - radius); column < Math.min(width, x + radius); column++) {
      values.push(pixel(column, row));
    }
  }
  return values.join(',');
}

module.exports = { findWindows, geometry, property, netWmState, requestClose, windowImage, listDrawn, pixelsAround, x };
