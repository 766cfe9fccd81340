// The three engines the page must work in, each started with a fresh
// profile and a time limit on its start: Chromium and Firefox through
// puppeteer-core (Firefox over WebDriver BiDi), WebKit through Debian's
// WebKitWebDriver and MiniBrowser under an Xvfb of its own. Each gives
// open(url, size), a fresh page as a driver, and close().
'use strict';

const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { puppet, webdriver, poll } = require('./drivers');

function onpath(names) {
  for (const name of names) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`])
        .toString()
        .trim();
    } catch {
      // not this one
    }
  }
  return null;
}

// A promise that fails after ms, for starts that hang rather than fail.
function within(ms, what, p) {
  let timer;
  return Promise.race([
    p,
    new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`${what} did not start in ${ms} ms`)), ms);
    }),
  ]).finally(() => clearTimeout(timer));
}

// A fresh page of a puppeteer browser, its console errors and uncaught
// exceptions heard.
const opener = (browser, problems) => async (url, size) => {
  const page = await browser.newPage();
  await page.setViewport(size);
  page.on('pageerror', (e) => problems.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(m.text());
  });
  await page.goto(url);
  return puppet(page);
};

async function chromium(problems) {
  const exe = process.env.CHROMIUM || onpath(['chromium', 'chromium-browser']);
  if (!exe) throw new Error('no chromium on PATH; CHROMIUM may name one');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sinebar-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await within(
    30000,
    'chromium',
    puppeteer.launch({ executablePath: exe, headless: true, args, userDataDir: profile }),
  );
  return {
    browser,
    open: opener(browser, problems),
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

async function firefox(problems) {
  const exe = process.env.FIREFOX || onpath(['firefox-esr', 'firefox']);
  if (!exe) throw new Error('no firefox-esr on PATH; FIREFOX may name one');
  const browser = await within(
    60000,
    'firefox',
    puppeteer.launch({
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath: exe,
      headless: true,
    }),
  );
  return {
    browser,
    open: opener(browser, problems),
    close: () => browser.close(),
  };
}

function freeport() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// An X display of our own: Xvfb names the one it took.
function xvfb() {
  return new Promise((resolve, reject) => {
    const x = spawn(
      'Xvfb',
      ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
      {
        stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
      },
    );
    x.on('error', reject);
    x.on('exit', (code) => reject(new Error(`Xvfb exited with ${code}`)));
    let out = '';
    x.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve({ display: `:${out.trim()}`, x });
    });
  });
}

async function webkit(problems) {
  const driver = process.env.WEBKITWEBDRIVER || onpath(['WebKitWebDriver']);
  if (!driver) throw new Error('no WebKitWebDriver on PATH (Debian: webkit2gtk-driver)');
  const kids = [];
  const stop = () => {
    for (const k of kids.reverse()) k.kill();
  };
  try {
    let display = process.env.DISPLAY;
    if (!display) {
      const x = await within(10000, 'Xvfb', xvfb());
      kids.push(x.x);
      display = x.display;
    }
    const port = await freeport();
    const d = spawn(driver, [`--port=${port}`, '--host=127.0.0.1'], {
      env: { ...process.env, DISPLAY: display },
      stdio: 'ignore',
    });
    kids.push(d);
    let failed = null;
    d.on('error', (e) => (failed = e));
    const base = `http://127.0.0.1:${port}`;
    await poll(
      () => {
        if (failed) throw failed;
        return fetch(`${base}/status`).then(
          (r) => r.ok,
          () => false,
        );
      },
      10000,
      'WebKitWebDriver',
    );
    const options = { args: ['--automation'] };
    if (process.env.MINIBROWSER) options.binary = process.env.MINIBROWSER;
    const sessions = [];
    return {
      async open(url, size) {
        // One page at a time, as in the other engines.
        for (const s of sessions.splice(0)) {
          await s.errors?.().catch(() => {});
          await s.call('DELETE', '').catch(() => {});
        }
        const r = await within(
          20000,
          'a WebKit session',
          fetch(`${base}/session`, {
            method: 'POST',
            headers: { 'Content-Type': 'application/json' },
            body: JSON.stringify({
              capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': options } },
            }),
          }).then((r) => r.json()),
        );
        if (!r.value?.sessionId) throw new Error(`no WebKit session: ${JSON.stringify(r.value)}`);
        const page = webdriver(base, r.value.sessionId);
        sessions.push(page);
        await page.call('POST', '/window/rect', { width: size.width, height: size.height });
        await page.goto(url);
        // The driver has no BiDi: the page's errors are caught by a
        // listener of our own, from here on.
        await page.evaluate(() => {
          window.errorsseen = [];
          const e = console.error.bind(console);
          console.error = (...a) => {
            window.errorsseen.push(a.join(' '));
            e(...a);
          };
          window.addEventListener('error', (ev) => window.errorsseen.push(String(ev.message)));
          window.addEventListener('unhandledrejection', (ev) =>
            window.errorsseen.push(String(ev.reason)),
          );
        });
        page.errors = async () => problems.push(...(await page.evaluate(() => window.errorsseen)));
        return page;
      },
      async close() {
        for (const s of sessions) {
          await s.errors?.().catch(() => {});
          await s.call('DELETE', '').catch(() => {});
        }
        stop();
      },
    };
  } catch (e) {
    stop();
    throw e;
  }
}

module.exports = { chromium, firefox, webkit, within };
