/*
 * Holds the whole embeddable chat widget as one JavaScript string and hands it out unchanged. When
 * loaded, the script asks the bot's /session endpoint for a look and an optional visitor token,
 * then builds its interface in a shadow root, either filling the script's parent or floating
 * behind a launcher. With no token, an e-mail sign-in runs through /login/code and /login/verify,
 * and chat messages then post to /chat with the token. Every request goes through one post helper,
 * which resolves with ok, status and a parsed body (an empty object when the reply is not JSON)
 * and rejects only when the request itself fails.
 */
#include "deploy/widget_script.hpp"

namespace palvinor::sandbox {

// The view points at storage with static duration, so it stays valid for the whole program and
// nothing is copied per call. At load the script stops silently unless document.currentScript
// carries data-bot-id; it reads currentScript synchronously because the value is only set while a
// classic script first runs. The API base is the origin of the script's own src plus /api/embed/
// and the URL-encoded bot id. The host element records progress in data-state: refused, with a
// console warning, when /session answers an error; unreachable when the request fails; and ready
// just before build runs.
std::string_view widgetScript() {
  // Inside build, each look colour becomes a custom property on the host, paired with a -text
  // colour from textOn. textOn weights red, green and blue by 0.299, 0.587 and 0.114 and picks
  // dark text above 160: "#F0F8FF" scores about 246 and gets #0B213C, while "#004790" scores about
  // 58 and gets white. It expects "#" and six hex digits. Bot answers list citations as an ordered
  // list, linking only http or https URLs in a new tab without opener or referrer, with any
  // snippet as a tooltip. :host{all:initial} keeps the page's inherited styles out of the panel.
  static constexpr std::string_view kScript = R"JS((function () {
  'use strict';
  var script = document.currentScript;
  if (!script || !script.getAttribute('data-bot-id')) return;
  var botId = script.getAttribute('data-bot-id');
  var inline = script.getAttribute('data-mode') === 'inline';
  var api = new URL(script.src).origin + '/api/embed/' + encodeURIComponent(botId);
  var token = null;
  var look = null;

  var host = document.createElement('div');
  host.setAttribute('data-palvinor-widget', botId);
  if (inline) script.parentNode.insertBefore(host, script.nextSibling);
  else document.body.appendChild(host);
  var root = host.attachShadow({ mode: 'open' });

  function el(tag, attrs, text) {
    var node = document.createElement(tag);
    Object.keys(attrs || {}).forEach(function (k) { node.setAttribute(k, attrs[k]); });
    if (text !== undefined && text !== null) node.textContent = String(text);
    return node;
  }
  function post(path, body) {
    return fetch(api + path, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body || {})
    }).then(function (r) {
      return r.json().catch(function () { return {}; }).then(function (j) {
        return { ok: r.ok, status: r.status, body: j };
      });
    });
  }
  function failure(res) {
    var m = res && res.body && res.body.message;
    return Array.isArray(m) ? m.join(' ') : m || 'Something went wrong. Please try again.';
  }

  var css = ':host{all:initial}*{box-sizing:border-box;font-family:system-ui,-apple-system,"Segoe UI",sans-serif}' +
    '.launcher{position:fixed;bottom:20px;z-index:2147483000;border:0;border-radius:999px;padding:12px 18px;' +
    'font-size:15px;font-weight:600;cursor:pointer;background:var(--accent);color:var(--accent-text);box-shadow:0 6px 20px rgba(0,0,0,.25)}' +
    '.launcher:focus-visible,button:focus-visible,input:focus-visible{outline:3px solid #F5B700;outline-offset:2px}' +
    '.panel{display:flex;flex-direction:column;background:var(--window);color:#0B213C;overflow:hidden}' +
    '.floating{position:fixed;bottom:80px;width:360px;max-width:calc(100vw - 32px);height:520px;max-height:calc(100vh - 100px);' +
    'border-radius:14px;box-shadow:0 12px 40px rgba(0,0,0,.3);z-index:2147483000}' +
    '.fill{width:100%;height:100%;min-height:420px}' +
    '.head{display:flex;align-items:center;justify-content:space-between;padding:12px 14px;background:var(--accent);color:var(--accent-text)}' +
    '.head h2{margin:0;font-size:16px}.close{background:transparent;border:0;color:inherit;font-size:18px;cursor:pointer}' +
    '.log{flex:1;overflow-y:auto;padding:12px;display:flex;flex-direction:column;gap:8px}' +
    '.msg{max-width:85%;padding:8px 12px;border-radius:12px;white-space:pre-wrap;line-height:1.4;font-size:14px}' +
    '.bot{align-self:flex-start;background:var(--bot);color:var(--bot-text)}.me{align-self:flex-end;background:var(--user);color:var(--user-text)}' +
    '.note{align-self:center;color:#8A1C1C;background:#FDECEC;font-size:13px}' +
    '.sources{margin:6px 0 0;padding-left:18px;font-size:12px}.sources a{color:inherit}' +
    'form{display:flex;gap:6px;padding:10px;border-top:1px solid rgba(0,0,0,.1);background:#fff}' +
    'input{flex:1;min-width:0;padding:8px 10px;border:1px solid #8CA1BC;border-radius:8px;font-size:14px;color:#0B213C;background:#fff}' +
    '.send{border:0;border-radius:8px;padding:0 14px;background:var(--send);color:var(--send-text);font-weight:600;cursor:pointer}' +
    '.foot{text-align:center;font-size:11px;padding:4px 0 8px;background:#fff;color:#4A5B73}' +
    '.left{left:20px}.right{right:20px}[hidden]{display:none!important}';

  function textOn(hex) {
    var n = parseInt(hex.slice(1), 16);
    var l = 0.299 * (n >> 16) + 0.587 * ((n >> 8) & 255) + 0.114 * (n & 255);
    return l > 160 ? '#0B213C' : '#fff';
  }

  function build() {
    root.appendChild(el('style', {}, css));
    var vars = { accent: look.accent, window: look.windowBg, user: look.userBubble, bot: look.botBubble, send: look.sendBtn };
    Object.keys(vars).forEach(function (k) {
      host.style.setProperty('--' + k, vars[k]);
      host.style.setProperty('--' + k + '-text', textOn(vars[k]));
    });
    var panel = el('section', { 'class': 'panel ' + (inline ? 'fill' : 'floating ' + look.side), 'aria-label': look.title });
    var head = el('div', { 'class': 'head' });
    head.appendChild(el('h2', {}, look.title));
    var log = el('div', { 'class': 'log', role: 'log', 'aria-live': 'polite' });
    var form = el('form', {});
    var input = el('input', { type: 'text', 'aria-label': 'Message', placeholder: look.placeholder, maxlength: '4000' });
    var send = el('button', { 'class': 'send', type: 'submit' }, 'Send');
    form.appendChild(input);
    form.appendChild(send);
    panel.appendChild(head);
    panel.appendChild(log);
    panel.appendChild(form);
    if (look.footer) panel.appendChild(el('div', { 'class': 'foot' }, look.footer));

    if (!inline) {
      var launcher = el('button', { 'class': 'launcher ' + look.side, type: 'button', 'aria-expanded': 'false',
        'aria-label': 'Open chat with ' + look.title }, '💬 Chat');
      var close = el('button', { 'class': 'close', type: 'button', 'aria-label': 'Close chat' }, '✕');
      head.appendChild(close);
      panel.hidden = true;
      launcher.addEventListener('click', function () {
        panel.hidden = !panel.hidden;
        launcher.setAttribute('aria-expanded', String(!panel.hidden));
        if (!panel.hidden) input.focus();
      });
      close.addEventListener('click', function () { panel.hidden = true; launcher.setAttribute('aria-expanded', 'false'); launcher.focus(); });
      root.appendChild(launcher);
    }
    root.appendChild(panel);

    function say(kind, text) {
      var bubble = el('div', { 'class': 'msg ' + kind }, text);
      log.appendChild(bubble);
      log.scrollTop = log.scrollHeight;
      return bubble;
    }
    function answer(data) {
      var bubble = say('bot', data.answer);
      var cites = data.citations || [];
      if (cites.length === 0) return;
      var list = el('ol', { 'class': 'sources', 'aria-label': 'Sources' });
      cites.forEach(function (c) {
        var item = el('li', {});
        if (/^https?:\/\//i.test(c.url || '')) item.appendChild(el('a', { href: c.url, target: '_blank', rel: 'noopener noreferrer' }, c.label));
        else item.textContent = c.label;
        if (c.snippet) item.title = c.snippet;
        list.appendChild(item);
      });
      bubble.appendChild(list);
    }

    var step = token ? 'chat' : 'email';
    var email = '';
    function prompt() {
      if (step === 'email') { input.type = 'email'; input.placeholder = 'Your e-mail address'; input.setAttribute('aria-label', 'E-mail address'); }
      else if (step === 'code') { input.type = 'text'; input.placeholder = 'Sign-in code'; input.setAttribute('aria-label', 'Sign-in code'); }
      else { input.type = 'text'; input.placeholder = look.placeholder; input.setAttribute('aria-label', 'Message'); }
    }
    if (step === 'email') say('bot', 'Please sign in with your e-mail address to chat.');
    else if (look.welcomeMessage) say('bot', look.welcomeMessage);
    prompt();

    form.addEventListener('submit', function (event) {
      event.preventDefault();
      var text = input.value.trim();
      if (!text || send.disabled) return;
      send.disabled = true;
      var done = function () { send.disabled = false; input.focus(); };
      if (step === 'email') {
        email = text;
        post('/login/code', { email: email }).then(function (res) {
          if (res.ok) { step = 'code'; input.value = ''; say('bot', res.body.message); prompt(); }
          else say('note', failure(res));
        }, function () { say('note', 'Could not reach the chat service.'); }).then(done);
        return;
      }
      if (step === 'code') {
        post('/login/verify', { email: email, code: text }).then(function (res) {
          if (res.ok) {
            token = res.body.data.visitorToken; step = 'chat'; input.value = ''; prompt();
            if (look.welcomeMessage) say('bot', look.welcomeMessage);
          } else say('note', failure(res));
        }, function () { say('note', 'Could not reach the chat service.'); }).then(done);
        return;
      }
      say('me', text);
      input.value = '';
      post('/chat', { visitorToken: token, message: text }).then(function (res) {
        if (res.ok) answer(res.body.data);
        else say('note', failure(res));
      }, function () { say('note', 'Could not reach the chat service.'); }).then(done);
    });
  }

  post('/session', {}).then(function (res) {
    if (!res.ok) {
      host.setAttribute('data-state', 'refused');
      if (window.console) console.warn('Palvinor widget: ' + failure(res));
      return;
    }
    look = res.body.data.look;
    token = res.body.data.visitorToken || null;
    host.setAttribute('data-state', 'ready');
    build();
  }, function () { host.setAttribute('data-state', 'unreachable'); });
})();
)JS";
  // The returned script's submit handler walks step from email to code to chat, starting at chat
  // when /session already gave a token. The e-mail is kept and sent again with the code. Only an
  // ok verify stores data.visitorToken and moves on; any failure stays on the same step and shows
  // the server's message, joined with spaces when it is an array. The send button stays disabled
  // while a request runs. Each chain ends in done after success, error reply or network failure
  // alike, so blank or repeated submits in between are dropped.
  return kScript;
}

}  // namespace palvinor::sandbox
