// What only Chromium is asked here: the page's colours in a screenshot,
// the keys that reach the clipboard, whose contents Chromium lets a test
// read and write, and axe-core's accessibility rules on a phone's and a
// desktop's screen, before and after a run.
'use strict';

const assert = require('assert');
const fs = require('fs');
const { PNG } = require('pngjs');
const { dmsrun, distance, mode, degrees } = require('./transcripts');
const { text, waitfor, sleep } = require('./desktop');
const { pastein } = require('./drivers');

// The share of the screenshot's pixels in each colour.
function colours(png) {
  const img = PNG.sync.read(png);
  const n = new Map();
  for (let i = 0; i < img.data.length; i += 4) {
    const k = (img.data[i] << 16) | (img.data[i + 1] << 8) | img.data[i + 2];
    n.set(k, (n.get(k) || 0) + 1);
  }
  const all = img.width * img.height;
  return (rgb) => (n.get(rgb) || 0) / all;
}

const clipboard = {
  read: (d) => d.evaluate(() => navigator.clipboard.readText()),
  write: (d, s) => d.evaluate((s) => navigator.clipboard.writeText(s), s),
};
const chord = async (page, mods, key) => {
  for (const m of mods) await page.keyboard.down(m);
  await page.keyboard.press(key);
  for (const m of mods.reverse()) await page.keyboard.up(m);
};

const axe = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
async function violations(page) {
  await page.evaluate(axe);
  const found = await page.evaluate(async () => (await window.axe.run(document)).violations);
  return found.map(
    (v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`,
  );
}

// d: the driver of the desktop runs' page, its last run ended.
async function chromiumonly(engine, url, d, check) {
  const { page } = d;
  await engine.browser
    .defaultBrowserContext()
    .overridePermissions(new URL(url).origin, [
      'clipboard-read',
      'clipboard-write',
      'clipboard-sanitized-write',
    ]);

  await check('yellow text on green, the page around the terminal included', async () => {
    await page.setViewport({ width: 820, height: 580 });
    await sleep(1100);
    await d.click('#again');
    await waitfor(d, distance);
    await d.paste('5\nx30\n7\n30\n');
    await d.waitfor(() => !window.sinebarpage.running());
    await d.evaluate(() => window.sinebarpage.settled());
    const png = await page.screenshot({ type: 'png' });
    if (process.env.SINEBAR_SCREENSHOTS)
      fs.writeFileSync(`${process.env.SINEBAR_SCREENSHOTS}/web.png`, png);
    const share = colours(png);
    assert.ok(share(0x008000) > 0.7, 'mostly green');
    assert.ok(share(0xffff55) > 0.002, 'yellow text');
    const side = colours(
      await page.screenshot({ type: 'png', clip: { x: 800, y: 0, width: 20, height: 580 } }),
    );
    assert.strictEqual(side(0x008000), 1, 'a green page');
  });

  await check("a screen reader's log: the questions and the results as lines", async () => {
    const lines = await d.evaluate(() =>
      [...document.querySelectorAll('#spoken p')].map((p) => p.textContent),
    );
    const want = dmsrun.split('\n').map((l) => l.replace(/ \? (\d+|)$/, ' ? '));
    want.pop(); // the empty line the cursor stands on
    assert.deepStrictEqual(lines, want);
  });

  await check('the report copied by its button', async () => {
    await d.click('#copy');
    await d.waitfor(() => document.getElementById('said').textContent === 'Copied.');
    assert.strictEqual(await clipboard.read(d), dmsrun);
  });

  await check(
    'Ctrl+V and Shift+Insert paste; Ctrl+C copies a selection and stops no run',
    async () => {
      await sleep(1100);
      await d.click('#again');
      await waitfor(d, distance);
      await clipboard.write(d, '5\n');
      await chord(page, ['Control'], 'KeyV');
      await waitfor(d, mode);
      await d.keys('x');
      await waitfor(d, degrees);
      await d.evaluate(() => window.sinebarpage.select(0, 0, 20));
      await chord(page, ['Control'], 'KeyC');
      assert.strictEqual(await clipboard.read(d), 'SINEBAR CALCULATIONS');
      assert.ok(await d.evaluate(() => window.sinebarpage.running()), 'the run goes on');
      await d.evaluate(() => window.sinebarpage.select());
      await clipboard.write(d, '30\n7\n30\n');
      await chord(page, ['Shift'], 'Insert');
      await d.waitfor(() => !window.sinebarpage.running());
      assert.strictEqual(await text(d), dmsrun);
    },
  );

  for (const s of [
    { width: 360, height: 740, isMobile: true, hasTouch: true },
    { width: 1280, height: 800 },
  ]) {
    await check(`axe-core at ${s.width} px: no violations before and after a run`, async () => {
      const p = await engine.browser.newPage();
      try {
        await p.setViewport(s);
        await p.goto(url);
        await p.waitForFunction((w) => window.sinebarpage?.text().endsWith(w), {}, distance);
        assert.deepStrictEqual(await violations(p), [], 'before the run');
        await p.evaluate(pastein, '5\nx30\n7\n30\n');
        await p.waitForFunction(() => !window.sinebarpage.running(), { timeout: 10000 });
        await p.evaluate(() => window.sinebarpage.settled());
        assert.deepStrictEqual(await violations(p), [], 'after the run');
      } finally {
        await p.close();
      }
    });
  }
}

module.exports = { chromiumonly };
