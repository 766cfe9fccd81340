// One way to work a page in every engine: puppeteer's page for Chromium and
// Firefox, and a small client of the WebDriver protocol for WebKit, whose
// driver has no BiDi. Each gives goto, evaluate, keys, paste, click and
// waitfor; keys takes '\r' for Enter, '\b' for Backspace and '\x03',
// '\x04', '\x1a' for Ctrl-C, Ctrl-D and Ctrl-Z.
'use strict';

const special = { '\r': 'Enter', '\b': 'Backspace' };
const ctrl = { '\x03': 'KeyC', '\x04': 'KeyD', '\x1a': 'KeyZ' };

// A paste as the browser hands it to the page.
function pastein(s) {
  const t = document.querySelector('.xterm-helper-textarea');
  const d = new DataTransfer();
  d.setData('text/plain', s);
  const e = new ClipboardEvent('paste', { clipboardData: d, bubbles: true, cancelable: true });
  // Firefox keeps the data of a paste event that a script makes from the
  // page's listeners.
  Object.defineProperty(e, 'clipboardData', { value: d });
  t.dispatchEvent(e);
}

async function poll(check, ms, what) {
  const until = Date.now() + ms;
  for (;;) {
    if (await check()) return;
    if (Date.now() > until) throw new Error(`waited ${ms} ms for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

function puppet(page) {
  return {
    page,
    goto: (url) => page.goto(url),
    evaluate: (f, ...args) => page.evaluate(f, ...args),
    async keys(s) {
      for (const c of s) {
        if (special[c]) await page.keyboard.press(special[c]);
        else if (ctrl[c]) {
          await page.keyboard.down('Control');
          await page.keyboard.press(ctrl[c]);
          await page.keyboard.up('Control');
        } else await page.keyboard.type(c);
      }
    },
    paste: (s) => page.evaluate(pastein, s),
    click: (sel) => page.click(sel),
    waitfor: (f, arg, ms = 10000) => poll(() => page.evaluate(f, arg), ms, String(f).slice(0, 80)),
  };
}

// The W3C WebDriver protocol over HTTP, for WebKitWebDriver.
function webdriver(base, session) {
  const call = async (method, path, body) => {
    const r = await fetch(`${base}/session/${session}${path}`, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const j = await r.json();
    if (!r.ok) throw new Error(`${path}: ${j.value?.message || r.status}`);
    return j.value;
  };
  // Scripts run as promises, their errors brought back as errors.
  const evaluate = async (f, ...args) => {
    const v = await call('POST', '/execute/async', {
      script:
        'const done = arguments[arguments.length - 1];' +
        `Promise.resolve().then(() => (${f})(...Array.from(arguments).slice(0, -1)))` +
        '.then((v) => done({ v }), (e) => done({ e: String(e) }));',
      args,
    });
    if (v && v.e) throw new Error(v.e);
    return v ? v.v : v;
  };
  const key = (value) => [
    { type: 'keyDown', value },
    { type: 'keyUp', value },
  ];
  return {
    call,
    goto: (url) => call('POST', '/url', { url }),
    evaluate,
    async keys(s) {
      const actions = [];
      for (const c of s) {
        if (c === '\r') actions.push(...key('\uE007'));
        else if (c === '\b') actions.push(...key('\uE003'));
        else if (ctrl[c]) {
          const letter = ctrl[c].slice(3).toLowerCase();
          actions.push({ type: 'keyDown', value: '\uE009' }, ...key(letter), {
            type: 'keyUp',
            value: '\uE009',
          });
        } else actions.push(...key(c));
      }
      await call('POST', '/actions', { actions: [{ type: 'key', id: 'keys', actions }] });
      await call('DELETE', '/actions');
    },
    paste: (s) => evaluate(pastein, s),
    async click(sel) {
      const el = await call('POST', '/element', { using: 'css selector', value: sel });
      await call('POST', `/element/${Object.values(el)[0]}/click`, {});
    },
    waitfor: (f, arg, ms = 10000) => poll(() => evaluate(f, arg), ms, String(f).slice(0, 80)),
  };
}

module.exports = { puppet, webdriver, poll, pastein };
