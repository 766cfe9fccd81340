// The page in real browsers, served from a local static server: whole runs
// typed and pasted in Chromium, Firefox and WebKit, the terminal's text
// compared with the transcripts of the other platforms, in Chromium and
// Firefox also for answers given before the terminal has taken over; in
// Chromium also the clipboard keys, the colours, a phone's and a tablet's
// screen with touch and their keyboards' events, and axe-core's
// accessibility rules.
//
//   node web/page_test.js build-web/web [chromium|firefox|webkit ...]
//
// The browsers are Debian's chromium, firefox-esr and WebKitWebDriver with
// its MiniBrowser, or those that CHROMIUM, FIREFOX, WEBKITWEBDRIVER and
// MINIBROWSER name. The last line of the output is "N passed, N failed".
'use strict';

const path = require('path');
const { serve } = require('./test/server');
const engines = require('./test/engines');
const { desktop } = require('./test/desktop');
const { chromiumonly } = require('./test/chromium');
const { phone } = require('./test/phone');
const { early } = require('./test/early');

const root = path.resolve(process.argv[2] || 'build-web/web');
const wanted = process.argv.slice(3);
const names = wanted.length ? wanted : ['chromium', 'firefox', 'webkit'];

let passed = 0;
let failed = 0;
async function check(name, f) {
  try {
    await f();
    passed++;
    console.log(`ok: ${name}`);
  } catch (e) {
    failed++;
    console.log(`FAILED: ${name}\n${e.stack || e}`);
  }
}

async function main() {
  const server = await serve(root);
  const url = server.url;
  try {
    for (const name of names) {
      const problems = [];
      let engine = null;
      await check(`${name}: starts`, async () => {
        engine = await engines[name](problems);
      });
      if (!engine) continue;
      const tagged = (n, f) => check(`${name}: ${n}`, f);
      const open = (size = { width: 820, height: 580 }) => engine.open(url, size);
      try {
        if (engine.browser) {
          await early(engine.browser, server, url, tagged, { phone: name === 'chromium' });
        }
        const d = await desktop(open, tagged, { heard: name === 'chromium' });
        if (name === 'chromium') {
          await chromiumonly(engine, url, d, tagged);
          await phone(engine.browser, url, tagged);
        }
      } finally {
        await engine.close().catch((e) => console.log(`${name}: ${e.message}`));
      }
      await check(`${name}: the page reported no errors`, async () => {
        if (problems.length) throw new Error(problems.join('\n'));
      });
    }
  } finally {
    server.close();
  }
}

main()
  .catch((e) => {
    failed++;
    console.log(`FAILED: ${e.stack || e}`);
  })
  .finally(() => {
    console.log(`${passed} passed, ${failed} failed`);
    // Whatever a browser left behind, the test ends here.
    process.exit(failed ? 1 : 0);
  });
