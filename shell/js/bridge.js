// The shell's global bridge. The backend wraps this script, the plug-ins' additions and a final
// installBridge() call in one function, so modules can be added before the object is frozen. The
// wrapper also defines bridgeKey, which marks calls as coming from this top-level document, and
// engineChannel, the web engine's way to the shell: postMessage(text) gives a promise of the
// reply's text, and it is undefined where the engine offers none.
//
// The page's own scripts run later and may replace any global or prototype method, so everything
// a call uses is taken now, and a message is built on an object without a prototype: no function
// the page can replace ever sees the message, and with it the key.
const bridgeChannel = engineChannel;
const postToChannel = bridgeChannel && bridgeChannel.postMessage;
const callWith = Reflect.apply;
const toJson = JSON.stringify;
const fromJson = JSON.parse;
const freeze = Object.freeze;
const assign = Object.assign;
const defineProperty = Object.defineProperty;
const createObject = Object.create;
const thenOf = Promise.prototype.then;
const rejected = Promise.reject.bind(Promise);
const bridgeModules = createObject(null);
let nextCallId = 1;

function invoke(op, args) {
  if (typeof op !== 'string') return rejected('operation name must be a string');
  const id = nextCallId++;
  const message = createObject(null);
  message.id = id;
  message.op = op;
  message.args = args === undefined ? createObject(null) : args;
  message.key = bridgeKey;
  let text;
  try {
    text = toJson(message);
  } catch (failure) {
    return rejected('arguments cannot be sent: ' + failure);
  }
  return callWith(thenOf, callWith(postToChannel, bridgeChannel, [text]), [(replyText) => {
    const reply = fromJson(replyText);
    if (reply.id !== id) throw 'reply for call ' + reply.id + ' reached call ' + id;
    if (!reply.ok) throw reply.error;
    return reply.value;
  }]);
}

function defineModule(name, operations) {
  bridgeModules[name] = freeze(operations);
}

defineModule('window', {
  current() {
    const call = (operation) => () => invoke('skiff:window.' + operation);
    return freeze({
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
  // What the desktop's launcher asks the page to show: { place, at, search }. Asking gives the
  // request that waited for the page (or null) and lets the later ones come to the listener.
  launcherRequest: () => invoke('skiff:desktop.launcher_request'),
  onLauncherRequest: (listener) => listen('skiff:desktop.launcher_request', listener),
  timeZone: () => invoke('skiff:desktop.time_zone'),
  onTimeZoneChanged: (listener) => listen('skiff:desktop.time_zone', listener),
  // How often the machine's wall clock has jumped (set, or moved on after sleep) since the shell
  // started, or null where the shell cannot tell; each later jump comes to the listener.
  clockSets: () => invoke('skiff:desktop.clock_set'),
  onClockSet: (listener) => listen('skiff:desktop.clock_set', listener),
});

function installBridge() {
  if (!bridgeChannel) return;
  const bridge = freeze(assign({ invoke }, bridgeModules));
  defineProperty(window, 'skiff', {
    value: bridge, writable: false, enumerable: false, configurable: false,
  });
}
