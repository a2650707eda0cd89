// The shell's global bridge. The backend wraps this script, the plug-ins' additions and a final
// installBridge() call in one function, so modules can be added before the object is frozen. The
// wrapper also defines bridgeKey, which marks calls as coming from this top-level document.
const bridgeChannel = window.webkit && window.webkit.messageHandlers &&
  window.webkit.messageHandlers.skiff;
const bridgeModules = {};
let nextCallId = 1;

function invoke(op, args) {
  if (typeof op !== 'string') return Promise.reject('operation name must be a string');
  const id = nextCallId++;
  let message;
  try {
    message = JSON.stringify({ id, op, args: args === undefined ? {} : args, key: bridgeKey });
  } catch (failure) {
    return Promise.reject('arguments cannot be sent: ' + failure);
  }
  return bridgeChannel.postMessage(message).then((text) => {
    const reply = JSON.parse(text);
    if (reply.id !== id) throw 'reply for call ' + reply.id + ' reached call ' + id;
    if (!reply.ok) throw reply.error;
    return reply.value;
  });
}

function defineModule(name, operations) {
  bridgeModules[name] = Object.freeze(operations);
}

defineModule('window', {
  current() {
    const call = (operation) => () => invoke('skiff:window.' + operation);
    return Object.freeze({
      minimize: call('minimize'),
      toggleMaximize: call('toggle_maximize'),
      close: call('close'),
      startDragging: call('start_dragging'),
    });
  },
});

// The shell's events reach the page as DOM events on the window, named after the operation whose
// value changed; a listener gets the new value.
function listen(name, listener) {
  if (typeof listener !== 'function') throw new TypeError('the listener must be a function');
  const handler = (event) => listener(event.detail);
  window.addEventListener(name, handler);
  return () => window.removeEventListener(name, handler);
}

defineModule('desktop', {
  clockFormat: () => invoke('skiff:desktop.clock_format'),
  onClockFormatChanged: (listener) => listen('skiff:desktop.clock_format', listener),
});

function installBridge() {
  if (!bridgeChannel) return;
  const bridge = Object.freeze(Object.assign({ invoke }, bridgeModules));
  Object.defineProperty(window, 'skiff', {
    value: bridge, writable: false, enumerable: false, configurable: false,
  });
}
