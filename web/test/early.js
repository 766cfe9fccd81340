// Answers given while the first screen of the HTML shows and the terminal
// is not there yet: the server holds the page's script back until they are
// all given, and the terminal's text must then be the transcript, each key
// taken once, in order, by the question it was typed at. In Chromium also
// a phone's tap on the first screen and its keyboard's events.
'use strict';

const assert = require('assert');
const { sevenrun, dialogue, distance, mode, degrees } = require('./transcripts');
const { text, waitfor } = require('./desktop');
const { ua, key229, enterkey, composed } = require('./phone');
const { puppet } = require('./drivers');

// A paste as the browser hands it to whatever has the focus.
function pastehere(s) {
  const d = new DataTransfer();
  d.setData('text/plain', s);
  const e = new ClipboardEvent('paste', { clipboardData: d, bubbles: true, cancelable: true });
  Object.defineProperty(e, 'clipboardData', { value: d });
  (document.activeElement || document.body).dispatchEvent(e);
}

// Keys as the desktop runs type them: '\r' Enter, '\b' Backspace, '\x03'
// Ctrl-C, '\x1a' Ctrl-Z.
const type = (page, s) => puppet(page).keys(s);

// Each case gives its answers before the terminal is there (early), and
// the rest, if any, once it has asked for them (then: [prompt, keys]); the
// run is sevenrun unless want says otherwise.
const cases = [
  {
    name: 'a whole run typed, a correction in it',
    early: (p) => type(p, '8\b7\rx45\r0\r0\r'),
  },
  {
    name: 'a whole run pasted, its lines ended by CR LF',
    early: (p) => p.evaluate(pastehere, '7\r\nx45\r\n0\r\n0\r\n'),
  },
  {
    name: 'two answers typed, the rest once the terminal asks',
    early: (p) => type(p, '7\rx'),
    then: [degrees, '45\r0\r0\r'],
  },
  {
    // As on a terminal the run stops at the question the Ctrl-C was typed
    // at, not at the first one, which the program is still to ask.
    name: 'Ctrl-C at the mode question and Ctrl-Z, typed ahead',
    early: (p) => type(p, '\x1a7\r\x03x45\r'),
    want: dialogue([distance, '7'], [mode, '^C']),
    stopped: true,
  },
  {
    name: 'Ctrl-C in an answer, typed ahead',
    early: (p) => type(p, '7\rx4\x03'),
    want: dialogue([distance, '7'], [mode, ''], [degrees, '4^C']),
    stopped: true,
  },
  {
    // The mode key composed and committed by the Enter that follows it,
    // which is no answer to the next question.
    name: 'a phone: a tap on the first screen, then its keyboard',
    phone: true,
    async early(p, cdp) {
      await p.evaluate(() => document.activeElement?.blur());
      const at = await (await p.$('#first-screen')).boundingBox();
      await p.touchscreen.tap(at.x + at.width / 2, at.y + at.height / 2);
      assert.strictEqual(
        await p.evaluate(() => document.activeElement?.tagName),
        'TEXTAREA',
        'the tap gave an input the focus',
      );
      for (const c of '7') await key229(cdp, c, 0);
      await enterkey(cdp);
      await composed(cdp, 'x', true);
      await composed(cdp, '45', true);
      for (const a of ['0', '0']) {
        for (const c of a) await key229(cdp, c, 20);
        await enterkey(cdp);
      }
    },
  },
];

// server: the test's server, whose hold() gives a path with the page's
// script held back.
async function early(browser, server, url, check, { phone = false } = {}) {
  for (const c of cases) {
    if (c.phone && !phone) continue;
    await check(`before the terminal is there: ${c.name}`, async () => {
      const held = server.hold();
      const page = await browser.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      try {
        if (c.phone) await page.setUserAgent(ua);
        await page.setViewport(
          c.phone
            ? { width: 360, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 1 }
            : { width: 820, height: 580 },
        );
        const cdp = c.phone ? await page.createCDPSession() : null;
        await page.goto(url + held.path, { waitUntil: 'domcontentloaded' });
        // The first screen painted, its question on it.
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r))));
        await c.early(page, cdp);
        assert.ok(
          await page.evaluate(
            () => !window.sinebarpage && !!document.getElementById('first-screen'),
          ),
          'the terminal was not there yet',
        );
        held.release();
        await page.waitForFunction(() => window.sinebarpage, { timeout: 10000 });
        const d = {
          evaluate: (f, ...a) => page.evaluate(f, ...a),
          waitfor: (f, arg) => page.waitForFunction(f, { timeout: 10000 }, arg),
        };
        if (c.then) {
          // Not there: the text compared below shows where the run stands.
          await waitfor(d, c.then[0]).catch(() => {});
          await type(page, c.then[1]);
        }
        // A run that waits for answers it lost shows the text it got.
        await page
          .waitForFunction(() => window.sinebarpage && !window.sinebarpage.running(), {
            timeout: 10000,
          })
          .catch(() => {});
        assert.strictEqual(await text(d), c.want ?? sevenrun);
        assert.strictEqual(
          await page.evaluate(() => document.getElementById('how').textContent),
          c.stopped ? 'The run was stopped.' : 'The run has ended.',
        );
        assert.ok(
          await page.evaluate(() =>
            document.activeElement?.classList.contains('xterm-helper-textarea'),
          ),
          "the terminal's input has the focus",
        );
        assert.deepStrictEqual(errors, [], 'no errors');
      } finally {
        held.release();
        await page.close();
      }
    });
  }
}

module.exports = { early };
