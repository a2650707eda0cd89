// The bridge's channel over WebView2. chrome.webview carries text one way at a time, so each
// call's promise waits here by its id until the shell posts the reply. Like the bridge, it takes
// every built-in it calls now, before the page's scripts run. The script runs in every document
// the view makes, frames included; only a top-level document gets a channel.
const engineChannel = (() => {
  const webview = window.chrome && window.chrome.webview;
  if (!webview || window !== window.top) return undefined;
  const post = webview.postMessage;
  const listen = webview.addEventListener;
  const parse = JSON.parse;
  const apply = Reflect.apply;
  const PromiseType = Promise;
  const waiting = Object.create(null);
  apply(listen, webview, ['message', (event) => {
    const text = event.data;
    if (typeof text !== 'string') return;
    let id;
    try {
      id = parse(text).id;
    } catch (failure) {
      return;
    }
    const settle = waiting[id];
    if (settle === undefined) return;
    delete waiting[id];
    settle(text);
  }]);
  return Object.freeze({
    postMessage(text) {
      return new PromiseType((resolve) => {
        waiting[parse(text).id] = resolve;
        apply(post, webview, [text]);
      });
    },
  });
})();
