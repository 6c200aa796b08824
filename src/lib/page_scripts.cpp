/*
 * Builds the document-start script as one JavaScript string. The only variable part is the bridge
 * token, which is spliced into otherwise fixed text. The host passes its token in and injects the
 * result; every message the script sends carries that token.
 */
#include "lib/page_scripts.hpp"

#include <nlohmann/json.hpp>

namespace palvinor {

// The token is written through nlohmann::json, so it becomes a quoted, escaped JS string literal
// that a quote inside it can't break out of. The script quits if the bridge already exists or the
// handler is missing. `on` returns an unsubscribe function. `__dispatch` iterates over a copy of
// the listener set, so a listener that unsubscribes mid-dispatch doesn't disturb the loop, and a
// throwing listener is logged without stopping the others. If documentElement doesn't exist yet at
// document start, a MutationObserver waits for it before setting the theme.
std::string pageScript(std::string_view bridgeToken) {
  // The token lives only in this closure: the handler itself is visible to
  // every frame, the token is what tells the host that its own script sent.
  // postMessage is taken now, before any of the page's scripts run, so none
  // can replace it to read the token.
  return R"JS((() => {
  'use strict';
  if (window.__PALVINOR__) return;
  const handler = window.webkit && window.webkit.messageHandlers &&
                  window.webkit.messageHandlers.palvinor;
  if (!handler) return;
  const token = )JS" +
         nlohmann::json(std::string(bridgeToken)).dump() + R"JS(;
  const send = handler.postMessage.bind(handler);

  const listeners = new Map();
  const post = (message) => send({ token, message });
  const bridge = Object.freeze({
    post,
    on(event, fn) {
      let set = listeners.get(event);
      if (!set) { set = new Set(); listeners.set(event, set); }
      set.add(fn);
      return () => { set.delete(fn); };
    },
    __dispatch(event, payload) {
      const set = listeners.get(event);
      if (!set) return;
      for (const fn of [...set]) {
        try { fn(payload); } catch (error) { console.error(error); }
      }
    },
  });
  Object.defineProperty(window, '__PALVINOR__', { value: bridge, configurable: false, writable: false });

  // The stored theme, before anything is painted.
  const applyTheme = () => {
    let theme = null;
    try { theme = localStorage.getItem('palvinor-theme'); } catch (_) { /* storage off */ }
    if (theme !== 'dark' && theme !== 'light') {
      theme = window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : 'light';
    }
    document.documentElement.setAttribute('data-theme', theme);
  };
  if (document.documentElement) {
    applyTheme();
  } else {
    const observer = new MutationObserver(() => {
      if (!document.documentElement) return;
      observer.disconnect();
      applyTheme();
    });
    observer.observe(document, { childList: true });
  }

  // Links meant for a new window, or clicked with Ctrl or Shift, open in the
  // system's handler instead of steering the app's window.
  const systemSchemes = ['http:', 'https:', 'mailto:', 'tel:'];
  document.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const anchor = event.target instanceof Element ? event.target.closest('a[href]') : null;
    if (!anchor) return;
    const newWindow = (anchor.getAttribute('target') || '') === '_blank';
    if (!newWindow && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try { url = new URL(anchor.href, document.baseURI); } catch (_) { return; }
    if (!systemSchemes.includes(url.protocol)) return;
    event.preventDefault();
    post({ kind: 'shell', op: 'opener.open', args: { url: url.href } }).catch(() => {});
  });

  window.alert = (message) => {
    post({ kind: 'shell', op: 'dialog.alert', args: { message: String(message === undefined ? '' : message) } })
      .catch(() => {});
  };
  window.confirm = (message) =>
    post({ kind: 'shell', op: 'dialog.confirm', args: { message: String(message === undefined ? '' : message) } })
      .then(Boolean);
})();
)JS";
}

}  // namespace palvinor
