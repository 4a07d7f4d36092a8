/*
 * Defines the page-side half of the host channel as a script string, injected before the page's
 * own code runs. If the "quillon" message handler is absent, the script returns early and defines
 * nothing. Otherwise it defines two frozen, non-configurable globals: one the page uses to invoke
 * host commands and to register event listeners, and one the host's event emitter calls to deliver
 * an event by name.
 */
#pragma once
// Injected into the page before its own scripts: the host channel as a frozen
// object, and the entry the host calls to deliver events.

namespace quillon::host {

// invoke round-trips args through JSON, so the host receives a plain copy, and every failure
// reaches the page as a rejected promise carrying text. Each listen call wraps its callback in a
// fresh entry, so registering the same callback twice delivers twice, and each returned
// unsubscribe removes only its own entry. deliver copies the set before calling anyone, so
// listeners added or removed during a delivery do not change that pass.
inline constexpr const char* kBridgeScript = R"JS(
(() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quillon;
  if (!handler) return;
  const listeners = new Map();
  // Only JSON values cross to the host: functions, symbols and non-finite
  // numbers are refused here rather than silently dropped or turned into null.
  const jsonOnly = (key, value) => {
    if (typeof value === 'function' || typeof value === 'symbol' || (typeof value === 'number' && !Number.isFinite(value)))
      throw new TypeError('not a JSON value at "' + key + '"');
    return value;
  };
  const textOf = (e) => (typeof e === 'string' ? e : e && typeof e.message === 'string' ? e.message : String(e));
  const host = Object.freeze({
    invoke(command, args) {
      try {
        const payload = args === undefined ? {} : JSON.parse(JSON.stringify(args, jsonOnly));
        return handler.postMessage({ command, args: payload }).catch((e) => Promise.reject(textOf(e)));
      } catch (e) {
        return Promise.reject('Arguments must be JSON values: ' + textOf(e));
      }
    },
    listen(event, callback) {
      if (!listeners.has(event)) listeners.set(event, new Set());
      const entry = (payload) => callback(payload);
      listeners.get(event).add(entry);
      return () => { const set = listeners.get(event); if (set) set.delete(entry); };
    },
  });
  // Answers how many listeners it reached, so the host knows whether anyone took the event.
  const deliver = (name, payload) => {
    const callbacks = Array.from(listeners.get(name) || []);
    for (const callback of callbacks) {
      try { callback(payload); } catch (e) { console.error(e); }
    }
    return callbacks.length;
  };
  Object.defineProperty(window, '__QUILLON_HOST__', { value: host, writable: false, configurable: false });
  Object.defineProperty(window, '__quillonHostEvent', { value: deliver, writable: false, configurable: false });
})();
)JS";

}  // namespace quillon::host
