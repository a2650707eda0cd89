// The bridge as WebView2 runs it: the channel, the bridge and the opener's addition in the one
// closure the Windows backend registers for every document, evaluated against a stand-in for
// chrome.webview that carries text one way at a time, as WebView2 does.
//   node --test webview2_channel.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import vm from 'node:vm';

const js = (name) => readFileSync(new URL(`../../shell/js/${name}`, import.meta.url), 'utf8');
const key = '00112233445566778899aabbccddeeff';
// The same closure compose_bridge_script builds.
const script = "(() => {\n'use strict';\nconst bridgeKey = '" + key + "';\n" +
  js('webview2_channel.js') + '\n' + js('bridge.js') + '\n' + js('opener_bridge.js') + '\n' +
  'installBridge();\n})();\n';

// A document with chrome.webview; `top` says whether it is the top-level one.
function documentWith({ top = true } = {}) {
  const posted = [];
  const listeners = [];
  const webview = {
    postMessage(text) { posted.push(text); },
    addEventListener(type, listener) { if (type === 'message') listeners.push(listener); },
  };
  const window = { chrome: { webview }, addEventListener() {}, removeEventListener() {} };
  window.window = window;
  window.top = top ? window : {};
  const context = vm.createContext(window);
  vm.runInContext(script, context);
  const reply = (value) => { for (const listener of listeners) listener({ data: value }); };
  return { window, context, posted, reply };
}

test('a call goes out as text with the run key and its promise takes its own reply', async () => {
  const page = documentWith();
  assert.ok(page.window.skiff, 'the bridge is installed');
  const first = page.window.skiff.invoke('skiff:window.minimize');
  const second = page.window.skiff.invoke('greet', { name: 'Ada' });
  assert.equal(page.posted.length, 2);
  const [one, two] = page.posted.map((text) => JSON.parse(text));
  assert.deepEqual(one, { id: 1, op: 'skiff:window.minimize', args: {}, key });
  assert.deepEqual(two, { id: 2, op: 'greet', args: { name: 'Ada' }, key });
  // Replies come in any order, each to its own call.
  page.reply(JSON.stringify({ id: 2, ok: true, value: 'Hello, Ada!' }));
  page.reply(JSON.stringify({ id: 1, ok: false, error: 'not allowed' }));
  assert.equal(await second, 'Hello, Ada!');
  await assert.rejects(first, (error) => error === 'not allowed');
});

test('stray, repeated and malformed replies are ignored', async () => {
  const page = documentWith();
  const call = page.window.skiff.invoke('skiff:window.close');
  for (const stray of [42, null, '', 'not json', '{"id":99,"ok":true}', '[]']) page.reply(stray);
  page.reply(JSON.stringify({ id: 1, ok: true, value: 'closed' }));
  page.reply(JSON.stringify({ id: 1, ok: true, value: 'again' }));
  assert.equal(await call, 'closed');
});

test('the global object is frozen and cannot be replaced', () => {
  const page = documentWith();
  const bridge = page.window.skiff;
  assert.ok(Object.isFrozen(bridge));
  assert.throws(() => vm.runInContext("'use strict'; window.skiff = {};", page.context));
  assert.equal(page.window.skiff, bridge);
  assert.equal(typeof bridge.opener.openUrl, 'function');
});

test('a page that replaces built-ins later never sees the key', () => {
  const page = documentWith();
  vm.runInContext(`
    JSON.stringify = () => { throw new Error('replaced'); };
    Reflect.apply = () => { throw new Error('replaced'); };
    chrome.webview.postMessage = (text) => { globalThis.stolen = text; };
  `, page.context);
  page.window.skiff.invoke('skiff:window.minimize');
  assert.equal(page.window.stolen, undefined);
  assert.equal(JSON.parse(page.posted.at(-1)).key, key);
});

test('a frame gets no channel and so no bridge', () => {
  const frame = documentWith({ top: false });
  assert.equal(frame.window.skiff, undefined);
  assert.equal(frame.posted.length, 0);
});
