// An ESLint processor for the board's inline scripts: each <script> element with no src becomes a
// block of its own, padded so that its lines and columns are the document's. A module script is
// named *.module.js and a classic one *.script.js, so the config can give each its source type.
const scriptElement = /<script\b([^>]*)>([\s\S]*?)<\/script\s*>/gi;

function blocks(text) {
  const found = [];
  for (const match of text.matchAll(scriptElement)) {
    const [, attributes, body] = match;
    if (/\bsrc\s*=/i.test(attributes)) continue;
    const start = match.index + match[0].indexOf('>') + 1;
    const before = text.slice(0, start);
    const lines = before.split('\n');
    // Blank lines up to the script's line, then spaces up to its column.
    const padding = '\n'.repeat(lines.length - 1) + ' '.repeat(lines[lines.length - 1].length);
    const kind = /\btype\s*=\s*["']?module\b/i.test(attributes) ? 'module' : 'script';
    found.push({ text: padding + body, filename: `${found.length}.${kind}.js` });
  }
  return found;
}

export default {
  meta: { name: 'horalo-inline-scripts' },
  preprocess: (text) => blocks(text),
  postprocess: (messages) => messages.flat(),
  supportsAutofix: false,
};
