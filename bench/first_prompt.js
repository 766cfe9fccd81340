// How soon the page shows its first prompt, against a static page that
// shows the same first screen as plain text: both loaded cold (a fresh
// browser context each time, so no cache and no service worker),
// alternately, in one Chromium, timed from the navigation's start to the
// text "rolls [5] ?". The page's time is also given to the moment its
// terminal shows the program's own prompt.
//
//   node bench/first_prompt.js build-web/web [rounds]
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {createRequire} = require('module');
const puppeteer = createRequire(path.join(__dirname, '../web/package.json'))('puppeteer-core');
const {installed} = require('../web/test/installed');

const root = path.resolve(process.argv[2] || 'build-web/web');
const rounds = Number(process.argv[3] || 9);

const plain = '<!doctype html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n' +
    '<title>sinebar</title>\n</head>\n<body>\n<pre>SINEBAR CALCULATIONS\n\n' +
    'Distance between sine bar rolls [5] ? </pre>\n</body>\n</html>\n';

function serve() {
  const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
    '.css': 'text/css', '.png': 'image/png',
    '.webmanifest': 'application/manifest+json', '.wasm': 'application/wasm',
  };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (name === '/plain.html') {
      res.writeHead(200, {'Content-Type': types['.html']}).end(plain);
      return;
    }
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    fs.readFile(file, (err, data) => {
      if (err || !file.startsWith(root + path.sep)) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      }).end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Set in the page before its first byte: the times, from the navigation's
// start, at which the text first shows anywhere and in the terminal.
function watch() {
  window.firstPrompt = {};
  const mark = () => {
    const now = performance.now();
    const t = window.firstPrompt;
    if (t.any === undefined && document.documentElement &&
        document.documentElement.textContent.includes('rolls [5] ?')) t.any = now;
    const rows = document.querySelector('.xterm-rows');
    if (t.terminal === undefined && rows && rows.textContent.includes('rolls [5] ?')) {
      t.terminal = now;
    }
  };
  new MutationObserver(mark).observe(document, {
    childList: true, subtree: true, characterData: true,
  });
}

const median = (a) => {
  const s = [...a].sort((x, y) => x - y);
  return s[Math.floor(s.length / 2)];
};

async function time(browser, url, key) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setCacheEnabled(false);
    await page.evaluateOnNewDocument(watch);
    await page.goto(url);
    await page.waitForFunction((k) => window.firstPrompt[k] !== undefined,
        {timeout: 20000}, key);
    return await page.evaluate(() => window.firstPrompt);
  } finally {
    await context.close();
  }
}

async function main() {
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sinebar-bench-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic',
    '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--window-size=820,580'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: installed('CHROMIUM', ['chromium', 'chromium-browser']),
    headless: true, args, userDataDir: profile,
  });
  const plainMs = [];
  const pageMs = [];
  const terminalMs = [];
  try {
    await time(browser, base, 'terminal');  // the browser's own start-up, not counted
    for (let i = 0; i < rounds; i++) {
      plainMs.push((await time(browser, base + 'plain.html', 'any')).any);
      const t = await time(browser, base, 'terminal');
      pageMs.push(t.any);
      terminalMs.push(t.terminal);
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  const f = (a) => `median ${median(a).toFixed(1)} ms (${Math.min(...a).toFixed(1)} to ` +
      `${Math.max(...a).toFixed(1)})`;
  console.log(`static page, first prompt:       ${f(plainMs)}`);
  console.log(`the page, first prompt:          ${f(pageMs)}`);
  console.log(`the page, the program's prompt:  ${f(terminalMs)}`);
  console.log(`ratio of the medians, first prompt: ${(median(pageMs) / median(plainMs)).toFixed(2)}; ` +
      `the program's: ${(median(terminalMs) / median(plainMs)).toFixed(2)}`);
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
