// The page as an app with no network: its manifest and its installability,
// a reload and whole runs once the network is gone (Chromium and Firefox),
// a new build served in place of the old one, a plain-http address where
// no service worker may run, and the page's weight against the figure
// recorded in web/weight.json.
//
//   node web/offline_test.js build-web/web [build-web/sinebar-*-web.zip]
//
// Given the web .zip, it checks that the .zip holds the same page.
// The browsers are Debian's chromium and firefox-esr, or those that
// CHROMIUM and FIREFOX name.
'use strict';

const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve: served } = require('./test/server');
const { chromium, firefox } = require('./test/engines');

const root = path.resolve(process.argv[2] || 'build-web/web');
const zip = process.argv[3] && path.resolve(process.argv[3]);

// What a server set up for the page calls its files beyond the plain
// three, its wasm among them, so that it is compiled as it arrives.
const types = {
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
};
const serve = (dir, base) => served(dir, { base, types });

// Folders of the test's own, removed at its end.
const scratch = [];

const distance = 'Distance between sine bar rolls [5] ? ';

// A page that reports what went wrong in it.
async function open(context, url) {
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (e) => page.problems.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warn') page.problems.push(m.text());
  });
  await page.goto(url);
  return page;
}

const text = (page) =>
  page.evaluate(async () => {
    await window.sinebarpage.settled();
    return window.sinebarpage.text();
  });

async function prompt(page) {
  await page.waitForFunction(
    (w) => window.sinebarpage && window.sinebarpage.text().endsWith(w),
    { timeout: 10000 },
    distance,
  );
}

// A whole run, its answers typed, to its end; then a new run.
async function run(page) {
  await prompt(page);
  await page.focus('.xterm-helper-textarea');
  for (const answer of ['5', 'x30', '7', '30']) {
    await page.keyboard.type(answer);
    await page.keyboard.press('Enter');
  }
  await page.waitForFunction(() => !window.sinebarpage.running(), { timeout: 10000 });
  const t = await text(page);
  assert.ok(t.includes('Stack height = 2.509441\n'), t);
  assert.ok(t.includes('stack = 2.5094 in:\n'), t);
  // Enter starts the new run; a page may let a moment pass after the end
  // before it takes Enter for that.
  for (let i = 0; i < 20 && !(await page.evaluate(() => window.sinebarpage.running())); i++) {
    await page.keyboard.press('Enter');
    await new Promise((r) => setTimeout(r, 250));
  }
  await prompt(page);
}

// The page once its service worker has taken it over.
async function controlled(page) {
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, {
    timeout: 15000,
  });
}

// The page's files as its service worker lists them, and the build.
function build(dir) {
  const sw = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  const list = sw.match(/const files = (\[[\s\S]*?\n\]);/)[1];
  const files = JSON.parse(list.replace(/,\n\]$/, '\n]'));
  return { id: sw.match(/const build = '([0-9a-f]+)'/)[1], files: files.map((f) => f[0]) };
}

// The whole run of a visit with the network gone: a reload from the cache,
// a run, a new run.
async function offline(browser, site, cut) {
  const context = await browser.createBrowserContext();
  try {
    const page = await open(context, site.url);
    await controlled(page);
    await prompt(page);
    await site.close();
    await cut(page, true);
    await page.reload();
    await run(page);
    await run(page);
    assert.deepStrictEqual(page.problems, []);
    await cut(page, false);
  } finally {
    await context.close();
  }
}

// Build A served and visited, then build B in its place: B is shown within
// two visits, and A's files are gone. alter, if given, is how the server
// changes B's files on their way.
async function update(browser, alter) {
  // Build B: A with one file changed, its worker written again by the
  // build's own step.
  const b = fs.mkdtempSync(path.join(os.tmpdir(), 'sinebar-build-b-'));
  scratch.push(b);
  fs.cpSync(root, b, { recursive: true });
  const html = path.join(b, 'index.html');
  fs.writeFileSync(
    html,
    fs.readFileSync(html, 'utf8').replace('</body>', '<p id="build-b" hidden></p>\n</body>'),
  );
  execFileSync(process.execPath, [
    path.join(__dirname, 'cache-list.mjs'),
    b,
    path.join(__dirname, 'sw.js'),
    ...build(root).files,
  ]);
  const ids = [build(root).id, build(b).id];
  assert.notStrictEqual(ids[0], ids[1]);

  const site = await serve(root);
  const context = await browser.createBrowserContext();
  try {
    let page = await open(context, site.url);
    await controlled(page);
    await page.close();
    site.dir = b; // the release
    site.alter = alter;
    let visits = 0;
    for (; visits < 2; visits++) {
      page = await open(context, site.url);
      await prompt(page);
      if (await page.$('#build-b')) break;
      // The new worker takes its files while the page is open, and
      // drops the old build's once it has taken over.
      await page.waitForFunction(
        (id) => caches.keys().then((k) => k.length === 1 && k[0].endsWith(' ' + id)),
        { timeout: 15000 },
        ids[1],
      );
      await page.close();
    }
    assert.ok(visits < 2, 'still on build A after two visits');
    await run(page);
    const left = await page.evaluate(() => caches.keys());
    assert.deepStrictEqual(
      left.map((n) => n.split(' ').pop()),
      [ids[1]],
    );
    assert.deepStrictEqual(page.problems, []);
  } finally {
    await context.close();
    await site.close();
  }
}

const cases = [
  {
    name: 'the manifest, and nothing keeps the page from being installed',
    browser: 'chromium',
    async test(browser) {
      const site = await serve(root);
      // Not a separate context: one without a profile of its own cannot
      // install.
      const page = await open(browser.defaultBrowserContext(), site.url);
      try {
        await controlled(page);
        const cdp = await page.createCDPSession();
        const got = await cdp.send('Page.getAppManifest');
        assert.deepStrictEqual(got.errors, []);
        const m = JSON.parse(got.data);
        assert.ok(m.name && m.short_name, 'a name and a short name');
        assert.strictEqual(m.display, 'standalone');
        assert.strictEqual(new URL(m.start_url, got.url).href, site.url);
        // The page's own green, in the manifest and in the page's head.
        const bg = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
        const rgb = (hex) =>
          `rgb(${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(', ')})`;
        assert.strictEqual(rgb(m.theme_color), bg, 'theme_color');
        assert.strictEqual(rgb(m.background_color), bg, 'background_color');
        assert.strictEqual(
          rgb(await page.$eval('meta[name="theme-color"]', (e) => e.content)),
          bg,
          'the theme-color of the head',
        );
        // Each icon a PNG of the size it claims; 192 and 512, one maskable.
        for (const icon of m.icons) {
          const png = fs.readFileSync(path.join(root, icon.src));
          assert.strictEqual(png.toString('latin1', 1, 4), 'PNG', icon.src);
          const size = `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
          assert.strictEqual(size, icon.sizes, icon.src);
        }
        const sizes = m.icons.map((i) => i.sizes);
        assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), sizes);
        assert.ok(m.icons.some((i) => i.purpose === 'maskable'));
        const inst = await cdp.send('Page.getInstallabilityErrors');
        assert.deepStrictEqual(inst.installabilityErrors, []);
        assert.deepStrictEqual(page.problems, []);
      } finally {
        await page.close();
        await site.close();
      }
    },
  },
  {
    name: 'Chromium offline, the page in a folder of its site: a reload and whole runs',
    browser: 'chromium',
    async test(browser) {
      const site = await serve(root, '/tools/sinebar/');
      await offline(browser, site, (page, off) => page.setOfflineMode(off));
    },
  },
  {
    name: 'Firefox offline: a reload and whole runs',
    browser: 'firefox',
    async test(browser) {
      // The server gone is the network gone; Firefox's protocol may not
      // emulate it.
      await offline(browser, await serve(root), async () => {});
    },
  },
  {
    name: 'Chromium: a new build replaces the old one within two visits',
    browser: 'chromium',
    test: update,
  },
  {
    name: 'Firefox: a new build replaces the old one within two visits',
    browser: 'firefox',
    test: update,
  },
  {
    name: 'a server that changes a file on its way: the new build all the same',
    browser: 'chromium',
    test: (browser) =>
      update(browser, (file, data) =>
        file === 'index.html' ? Buffer.concat([data, Buffer.from('<!-- served -->\n')]) : data,
      ),
  },
  {
    name: "plain http on a shop's network: the page works, no worker, nothing said",
    browser: 'lan',
    async test(browser) {
      const site = await serve(root);
      const context = await browser.createBrowserContext();
      try {
        const page = await open(context, `http://sinebar.shop.test:${site.port}/`);
        assert.strictEqual(await page.evaluate(() => window.isSecureContext), false);
        await run(page);
        await new Promise((r) => setTimeout(r, 500)); // after the load event
        assert.strictEqual(await page.evaluate(() => 'serviceWorker' in navigator), false);
        assert.ok(!site.served.includes('sw.js'), site.served);
        assert.deepStrictEqual(page.problems, []);
      } finally {
        await context.close();
        await site.close();
      }
    },
  },
  {
    name: "the page's weight, every file of it in the worker's list",
    browser: 'chromium',
    async test(browser) {
      const { files } = build(root);
      const site = await serve(root);
      const context = await browser.createBrowserContext();
      try {
        const page = await open(context, site.url);
        await controlled(page);
        await prompt(page);
        for (const f of site.served) {
          assert.ok(f === 'sw.js' || files.includes(f), `${f} is not kept offline`);
        }
      } finally {
        await context.close();
        await site.close();
      }
      // What a first visit downloads: every file once, the worker too.
      const bytes = [...files, 'sw.js'].reduce(
        (n, f) => n + fs.statSync(path.join(root, f)).size,
        0,
      );
      const recorded = JSON.parse(
        fs.readFileSync(path.join(__dirname, 'weight.json'), 'utf8'),
      ).bytes;
      console.log(`   ${bytes} bytes served, ${recorded} recorded`);
      assert.ok(
        bytes <= recorded * 1.1,
        `${bytes} bytes is more than 10% over the ${recorded} recorded in web/weight.json`,
      );
    },
  },
  {
    name: 'the .zip holds the whole page, as built',
    browser: null,
    async test() {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sinebar-zip-'));
      scratch.push(dir);
      execFileSync('cmake', ['-E', 'tar', 'xf', zip], { cwd: dir });
      const [top, ...more] = fs.readdirSync(dir);
      assert.deepStrictEqual(more, []);
      const listed = (d) =>
        fs
          .readdirSync(d, { recursive: true })
          .filter((f) => fs.statSync(path.join(d, f)).isFile())
          .sort();
      const files = listed(path.join(dir, top));
      assert.deepStrictEqual(files, [...build(root).files, 'sw.js'].sort());
      for (const f of files) {
        assert.ok(
          fs.readFileSync(path.join(dir, top, f)).equals(fs.readFileSync(path.join(root, f))),
          f,
        );
      }
    },
  },
];

async function main() {
  let passed = 0;
  let failed = 0;
  // The tests hear their pages' problems themselves.
  const browsers = {
    chromium: () => chromium([]),
    firefox: () => firefox([]),
    // A name that is not localhost, for an origin that is not secure.
    lan: () => chromium([], { args: ['--host-resolver-rules=MAP sinebar.shop.test 127.0.0.1'] }),
  };
  const open = {};
  try {
    for (const c of cases) {
      if (c.browser === null && !zip) {
        console.log(`skipped, no .zip given: ${c.name}`);
        continue;
      }
      try {
        if (c.browser && !open[c.browser]) open[c.browser] = browsers[c.browser]();
        await c.test(c.browser && (await open[c.browser]).browser);
        console.log(`ok: ${c.name}`);
        passed++;
      } catch (e) {
        console.log(`FAIL: ${c.name}\n${(e && e.stack) || e}`);
        failed++;
      }
    }
  } finally {
    for (const b of Object.values(open)) {
      try {
        await (await b).close();
      } catch {
        // a browser that never started
      }
    }
    for (const d of scratch) fs.rmSync(d, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((e) => {
  console.log(`${(e && e.stack) || e}\n0 passed, 1 failed`);
  process.exitCode = 1;
});
