// The three engines the page must work in, each started with a fresh
// profile and a time limit on its start: Chromium and Firefox through
// puppeteer-core (Firefox over WebDriver BiDi), WebKit through Debian's
// WebKitWebDriver and MiniBrowser under an Xvfb of its own. Each gives
// open(url, size), a fresh page as a driver, and close().
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { puppet, webdriver, poll } = require('./drivers');
const { installed } = require('./installed');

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

// A puppeteer browser started in a fresh profile of its own, within ms;
// the profile goes when the browser closes or fails to start.
async function launch(name, ms, problems, options) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `sinebar-${name}-`));
  const gone = () => fs.rmSync(profile, { recursive: true, force: true });
  let browser;
  try {
    browser = await within(ms, name, puppeteer.launch({ ...options, userDataDir: profile }));
  } catch (e) {
    gone();
    throw e;
  }
  return {
    browser,
    open: opener(browser, problems),
    async close() {
      await browser.close();
      gone();
    },
  };
}

// args are flags of a test's own, after ours.
async function chromium(problems, { args: extra = [] } = {}) {
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    ...extra,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return launch('chromium', 30000, problems, {
    executablePath: installed('CHROMIUM', ['chromium', 'chromium-browser']),
    headless: true,
    args,
  });
}

async function firefox(problems) {
  return launch('firefox', 60000, problems, {
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: installed('FIREFOX', ['firefox-esr', 'firefox']),
    headless: true,
  });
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
  const driver = installed(
    'WEBKITWEBDRIVER',
    ['WebKitWebDriver'],
    'no WebKitWebDriver on PATH (Debian: webkit2gtk-driver)',
  );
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
