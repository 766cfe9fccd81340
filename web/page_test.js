// The page in a real browser: headless Chromium types and pastes the answers
// of whole runs into the page, served from a local static server, and the
// terminal's text must be the transcript of the other platforms; the page
// must be bright yellow on green, and sound its alarm.
//
//   node web/page_test.js build-web/web
//
// The browser is Debian's chromium, or the one CHROMIUM names.
'use strict';

const assert = require('assert');
const {execFileSync} = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {PNG} = require('pngjs');
const puppeteer = require('puppeteer-core');

const root = path.resolve(process.argv[2] || 'build-web/web');

// A static server for the page's folder, as any would serve it.
function serve() {
  const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
    '.css': 'text/css',
  };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      });
      res.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) {
      // not this one
    }
  }
  throw new Error('no chromium on PATH; CHROMIUM may name one');
}

// The transcript pieces, as the piped transcript tests have them.
const title = 'SINEBAR CALCULATIONS\n\n';
const distance = 'Distance between sine bar rolls [5] ? ';
const mode = 'Angle input mode [D]ecimal degrees, (X) deg/min/sec ? \n';
const decimal = 'angle in decimal degrees [4.93468141 deg] ? ';
const degrees = 'degrees [30 deg] ? ';
const minutes = 'minutes [7 min] ? ';
const seconds = 'seconds [30 sec] ? ';
const heading =
    '\nBlocks from standard 81 gage block set needed to form stack = ';
const units = 'Stack height measured in same units as roll separation.\n';
const report = (l, a, h) => `\nDistance between rolls = ${l}\nAngle = ${a}` +
    ` deg\nStack height = ${h}\n${units}`;
const errors = (el, eh) =>
  `A .001 error in the roll distance will cause an angle error of ${el} deg\n` +
  `A .001 error in the stack height will cause an angle error of ${eh} deg\n`;

const dmsrun = title + distance + '5\n' + mode + degrees + '30\n' + minutes +
    '7\n' + seconds + '30\n' + report('5.000000', '30.125000', '2.509441') +
    errors('0.006649', '0.013249') + heading +
    '2.5094 in:\n\n2.0000\n0.3000\n0.1090\n0.1004\n';

// Each step waits for the text before it to end the terminal's text, then
// types its keys ('\r' is Enter, '\b' Backspace) or pastes them (paste).
const cases = [
  {
    name: 'deg/min/sec, typed',
    steps: [[distance, '5\r'], [mode.slice(0, -1), 'x'], [degrees, '30\r'],
      [minutes, '7\r'], [seconds, '30\r']],
    want: dmsrun,
  },
  {
    name: 'decimal degrees with blocks, typed with corrections',
    steps: [[distance, '\r'], [mode.slice(0, -1), 'd'], [decimal, '61\b0\r']],
    want: title + distance + '\n' + mode + decimal + '60\n' +
        report('5.000000', '60.000000', '4.330127') +
        errors('0.019848', '0.022918') + heading +
        '4.3301 in:\n\n4.0000\n0.1300\n0.1001\n0.1000\n',
  },
  {
    name: 'out of range: the alarm',
    steps: [[distance, '26.53\r'], [mode.slice(0, -1), 'd'], [decimal, '90\r']],
    want: title + distance + '26.53\n' + mode + decimal + '90\n' +
        report('26.530000', '90.000000', '26.530000') +
        'required stack size larger than total length of all blocks\n\n',
    alarm: true,
  },
  {
    // Before a key or a click of the user's the page plays no sound: the
    // paste here is a script's.
    name: 'out of range on a page not touched yet: a silent alarm',
    fresh: true,
    paste: '26.53\nd90\n',
    want: title + distance + '26.53\n' + mode + decimal + '90\n' +
        report('26.530000', '90.000000', '26.530000') +
        'required stack size larger than total length of all blocks\n\n',
    alarm: true,
  },
  {
    // The keys as typed: the mode key takes no Enter.
    name: 'every answer pasted at once',
    paste: '5\nx30\n7\n30\n',
    want: dmsrun,
  },
  {
    // Its echo is still being shown when the run ends, and a new run
    // started at once must not show the rest of it.
    name: 'a new run at once after a long pasted answer',
    paste: '7'.repeat(20000) + '\nd\n',
    restart: true,
    want: title + distance,
    alarm: true,  // the height is infinite
  },
  {
    // Ctrl-D on an empty line ends the input, as on a terminal: every
    // answer is then the default.
    name: 'Ctrl-D',
    steps: [[distance, '\x04']],
    want: title + distance + '\n' + mode + decimal + '\n' +
        report('5.000000', '4.934681', '0.430100') +
        errors('0.000989', '0.011502') + heading +
        '0.4301 in:\n\n0.2000\n0.1300\n0.1001\n',
  },
  {
    name: 'a key waiting at the search stops it',
    paste: '\nd\n\nq',
    want: title + distance + '\n' + mode + decimal + '\n' +
        report('5.000000', '4.934681', '0.430100') +
        errors('0.000989', '0.011502') + heading + '0.4301 in:\n\n',
  },
];

const text = (page) => page.evaluate(async () => {
  await window.sinebarpage.settled();
  return window.sinebarpage.text();
});

async function waitfor(page, what) {
  await page.waitForFunction(
      (w) => window.sinebarpage.text().endsWith(w), {timeout: 10000}, what);
}

async function keys(page, s) {
  for (const c of s) {
    if (c === '\r') await page.keyboard.press('Enter');
    else if (c === '\b') await page.keyboard.press('Backspace');
    else if (c === '\x04') {
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyD');
      await page.keyboard.up('Control');
    }
    else await page.keyboard.type(c);
  }
}

async function paste(page, s) {
  await page.evaluate((s) => {
    const t = document.querySelector('.xterm-helper-textarea');
    const d = new DataTransfer();
    d.setData('text/plain', s);
    t.dispatchEvent(new ClipboardEvent('paste', {clipboardData: d,
      bubbles: true, cancelable: true}));
  }, s);
}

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

async function main() {
  const server = await serve();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sinebar-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic',
    '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync',
    '--window-size=820,580'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromium(), headless: true, args,
    userDataDir: profile,  // a fresh --user-data-dir
  });
  let failed = 0;
  try {
    const problems = [];
    let page = null;
    const open = async () => {
      if (page) await page.close();
      page = await browser.newPage();
      await page.setViewport({width: 820, height: 580});
      page.on('pageerror', (e) => problems.push(String(e)));
      page.on('console', (m) => {
        if (m.type() === 'error') problems.push(m.text());
      });
      await page.goto(`http://127.0.0.1:${server.address().port}/`);
      await page.waitForFunction(() => window.sinebarpage);
    };

    for (const [i, c] of cases.entries()) {
      try {
        if (!page || c.fresh) {
          await open();
        } else if (await page.evaluate(() => window.sinebarpage.running())) {
          // started by the case before
        } else if (i % 2) {
          // A new run, alternately by the button and by Enter.
          await page.click('#again');
        } else {
          await page.keyboard.press('Enter');
        }
        await waitfor(page, distance);
        const tones = await page.evaluate(() => window.sinebarpage.tones.length);
        if (c.paste) {
          await paste(page, c.paste);
        } else {
          for (const [prompt, k] of c.steps) {
            await waitfor(page, prompt);
            await keys(page, k);
          }
        }
        await page.waitForFunction(() => !window.sinebarpage.running(),
            {timeout: 10000});
        if (c.restart) {
          await page.keyboard.press('Enter');
          await waitfor(page, distance);
        } else {
          assert.ok(await page.$eval('#ended', (e) => !e.hidden),
              'the end of the run is shown');
        }
        assert.strictEqual(await text(page), c.want);
        const t = await page.evaluate(() => window.sinebarpage.tones);
        if (c.alarm) {
          assert.strictEqual(t.length, tones + 1, 'one alarm');
          const a = t[t.length - 1];
          assert.ok(Math.abs(a.hz - 440) < 1, `440 Hz, not ${a.hz}`);
          assert.ok(a.ms >= 95 && a.ms < 1000, `100 ms, not ${a.ms}`);
          assert.strictEqual(a.heard, !c.fresh,
              'the alarm is heard once a key was pressed on the page');
        } else {
          assert.strictEqual(t.length, tones, 'no alarm');
        }
        if (i === 0) {
          // Yellow text on green, the page around the terminal included.
          const png = await page.screenshot({type: 'png'});
          if (process.env.SINEBAR_SCREENSHOT)
            fs.writeFileSync(process.env.SINEBAR_SCREENSHOT, png);
          const share = colours(png);
          assert.ok(share(0x00aa00) > 0.8, 'mostly green');
          assert.ok(share(0xffff55) > 0.002, 'yellow text');
          const corner = colours(await page.screenshot(
              {type: 'png', clip: {x: 0, y: 550, width: 820, height: 30}}));
          assert.strictEqual(corner(0x00aa00), 1, 'a green page');
        }
        console.log(`ok: ${c.name}`);
      } catch (e) {
        failed++;
        console.log(`FAILED: ${c.name}\n${e.message}`);
      }
    }
    if (problems.length) {
      failed++;
      console.log(`FAILED: the page reported errors:\n${problems.join('\n')}`);
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  console.log(failed ? `${failed} failed` : `all ${cases.length} passed`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
