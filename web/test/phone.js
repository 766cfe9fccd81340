// The page as a phone or a tablet shows it, in Chromium's mobile emulation
// with touch: the text size and width on each screen, a tap that brings up
// the keyboard, the soft keyboard's ways of sending text (composition, key
// code 229 followed by the text, Enter as a key or as an inserted line
// break) at the gaps between events that lost or doubled characters
// before, the mode buttons, and no result lost to a stray Enter or a
// double tap.
'use strict';

const assert = require('assert');
const {
  dialogue,
  dmsrun,
  distance,
  mode,
  decimal,
  degrees,
  minutes,
  seconds,
} = require('./transcripts');
const { text, waitfor, sleep } = require('./desktop');
const { pastein } = require('./drivers');

const ua =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 ' +
  '(KHTML, like Gecko) Chrome/130.0.0.0 Mobile Safari/537.36';
const screens = [
  { name: 'phone', width: 360, height: 740, mobile: true },
  { name: 'phone, landscape', width: 740, height: 360, mobile: true },
  { name: 'tablet', width: 768, height: 1024, mobile: true },
  { name: 'desktop', width: 1280, height: 800, mobile: false },
];

async function open(browser, url, s) {
  const page = await browser.newPage();
  if (s.mobile) await page.setUserAgent(ua);
  await page.setViewport({
    width: s.width,
    height: s.height,
    isMobile: s.mobile,
    hasTouch: s.mobile,
    deviceScaleFactor: 1,
  });
  await page.goto(url);
  await page.waitForFunction(() => window.sinebarpage);
  const cdp = await page.createCDPSession();
  const d = {
    page,
    evaluate: (f, ...a) => page.evaluate(f, ...a),
    waitfor: (f, arg) => page.waitForFunction(f, { timeout: 10000 }, arg),
  };
  await waitfor(d, distance);
  return { page, cdp, d };
}

// A soft keyboard's ways to send an answer's text and its Enter.
const key229 = async (cdp, c, gap) => {
  await cdp.send('Input.dispatchKeyEvent', {
    type: 'rawKeyDown',
    windowsVirtualKeyCode: 229,
    key: 'Unidentified',
  });
  if (gap) await sleep(gap);
  await cdp.send('Input.insertText', { text: c });
  if (gap) await sleep(gap);
  await cdp.send('Input.dispatchKeyEvent', {
    type: 'keyUp',
    windowsVirtualKeyCode: 229,
    key: 'Unidentified',
  });
  if (gap) await sleep(gap);
};
const enterkey = async (cdp) => {
  const k = { windowsVirtualKeyCode: 13, key: 'Enter', code: 'Enter' };
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', text: '\r', ...k });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...k });
};
const backspace229 = async (cdp) => {
  const k = { windowsVirtualKeyCode: 229, key: 'Backspace' };
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...k });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...k });
};
const linebreak = (cdp) => cdp.send('Input.insertText', { text: '\n' });
// A word composed letter by letter and committed; the Enter that the
// keyboard sends with the commit follows at once.
const composed = async (cdp, word, enter) => {
  for (let i = 1; i <= word.length; i++) {
    const t = word.slice(0, i);
    await cdp.send('Input.imeSetComposition', { text: t, selectionStart: i, selectionEnd: i });
  }
  await cdp.send('Input.insertText', { text: word });
  if (enter) await enterkey(cdp);
};

const answers = [
  [distance, '5'],
  [mode, 'x'],
  [degrees, '30'],
  [minutes, '7'],
  [seconds, '30'],
];

// Each way answers the whole deg/min/sec run.
const ways = [
  {
    name: 'every answer composed, the mode key committed by Enter',
    async answer(cdp, a, key) {
      await composed(cdp, a, true);
      void key;
    },
  },
  {
    // A typo in each answer line, taken back by a Backspace that comes as
    // key code 229 too, into a textarea with nothing to delete.
    name: 'key code 229 and the text, a Backspace among them',
    async answer(cdp, a, key) {
      if (!key) {
        await key229(cdp, '9', 0);
        await backspace229(cdp);
      }
      for (const c of a) await key229(cdp, c, 0);
      if (!key) await enterkey(cdp);
    },
  },
  ...[0, 20, 50, 200].map((gap, i) => ({
    name: `key code 229 and the text, ${gap} ms apart, Enter as ${i % 2 ? 'a line break' : 'a key'}`,
    async answer(cdp, a, key) {
      for (const c of a) await key229(cdp, c, gap);
      if (!key) await (i % 2 ? linebreak(cdp) : enterkey(cdp));
    },
  })),
];

async function phone(browser, url, check) {
  for (const s of screens) {
    await check(
      `${s.name} ${s.width}x${s.height}: text of 14 px or more, nothing sideways`,
      async () => {
        const { page, d } = await open(browser, url, s);
        try {
          const [font, [cols, rows]] = await d.evaluate(() => [
            window.sinebarpage.font(),
            window.sinebarpage.size(),
          ]);
          assert.ok(font >= 14, `font ${font} px`);
          const wide = await d.evaluate(() => {
            const t = document.querySelector('.xterm-screen').getBoundingClientRect();
            return {
              page: document.documentElement.scrollWidth,
              right: t.right,
              bottom: t.bottom,
              width: window.innerWidth,
            };
          });
          assert.ok(wide.page <= wide.width && wide.right <= wide.width, JSON.stringify(wide));
          if (s.width >= 740) assert.strictEqual(cols, 80, '80 columns where they fit');
          if (cols === 80 && s.height >= 740) assert.strictEqual(rows, 25, '80x25 where they fit');
          else assert.ok(wide.bottom <= s.height, `${rows} rows: the terminal fits the height`);
          // A whole run: the longer lines wrap and the text stays the
          // transcript.
          await page.evaluate(pastein, '5\nx30\n7\n30\n');
          await page.waitForFunction(() => !window.sinebarpage.running(), { timeout: 10000 });
          assert.strictEqual(await text(d), dmsrun);
          // The end notice no larger nor bolder than the results.
          const notice = await d.evaluate(() => {
            const st = getComputedStyle(document.getElementById('how'));
            return [parseFloat(st.fontSize), st.fontWeight];
          });
          assert.ok(notice[0] <= font, `notice ${notice[0]} px against ${font} px`);
          assert.strictEqual(notice[1], '400', 'notice not bold');
          if (process.env.SINEBAR_SCREENSHOTS && s.name === 'phone')
            await page.screenshot({ path: `${process.env.SINEBAR_SCREENSHOTS}/web-phone.png` });
        } finally {
          await page.close();
        }
      },
    );
  }

  const [small, , tablet] = screens;
  for (const s of [small, tablet]) {
    const tag = `${s.name} ${s.width}x${s.height}`;

    await check(`${tag}: a tap on the green area brings up the keyboard`, async () => {
      const { page } = await open(browser, url, s);
      try {
        await page.evaluate(() => document.activeElement.blur());
        await page.touchscreen.tap(s.width - 4, s.height - 4);
        assert.ok(
          await page.evaluate(() =>
            document.activeElement?.classList.contains('xterm-helper-textarea'),
          ),
          'the input has the focus',
        );
      } finally {
        await page.close();
      }
    });

    for (const way of ways) {
      await check(`${tag}: ${way.name}`, async () => {
        const { page, cdp, d } = await open(browser, url, s);
        try {
          for (const [prompt, a] of answers) {
            await waitfor(d, prompt);
            const modes = await page.evaluate(() => [
              document.querySelector('.xterm-helper-textarea').inputMode,
              !document.getElementById('modes').hidden,
            ]);
            if (prompt === mode) assert.deepStrictEqual(modes, ['text', true], 'the mode buttons');
            else assert.deepStrictEqual(modes, ['decimal', false], 'digits first, no mode buttons');
            await way.answer(cdp, a, prompt === mode);
          }
          await page.waitForFunction(() => !window.sinebarpage.running(), { timeout: 10000 });
          assert.strictEqual(await text(d), dmsrun);
        } finally {
          await page.close();
        }
      });
    }

    await check(`${tag}: a mode button tapped while a letter is composed`, async () => {
      const { page, cdp, d } = await open(browser, url, s);
      try {
        await page.keyboard.type('5\r');
        await waitfor(d, mode);
        await cdp.send('Input.imeSetComposition', {
          text: 'x',
          selectionStart: 1,
          selectionEnd: 1,
        });
        await page.tap('#modes [data-key="d"]');
        await waitfor(d, decimal);
        await page.keyboard.type('60\r');
        await page.waitForFunction(() => !window.sinebarpage.running(), { timeout: 10000 });
        const want = dialogue([distance, '5'], [mode, ''], [decimal, '60']);
        assert.strictEqual((await text(d)).slice(0, want.length), want);
      } finally {
        await page.close();
      }
    });

    await check(
      `${tag}: Backspace back over the row an answer wrapped onto, the screen turned`,
      async () => {
        const { page, d } = await open(browser, url, s);
        try {
          await page.keyboard.type('1'.repeat(50));
          for (let i = 0; i < 20; i++) await page.keyboard.press('Backspace');
          // The screen turned in the middle of the answer.
          await page.setViewport({ ...page.viewport(), width: s.height, height: s.width });
          await d.evaluate(() => window.sinebarpage.settled());
          for (let i = 0; i < 30; i++) await page.keyboard.press('Backspace');
          await page.keyboard.type('5\r');
          await waitfor(d, mode);
          assert.strictEqual(await text(d), dialogue([distance, '5']) + mode);
        } finally {
          await page.close();
        }
      },
    );

    await check(
      `${tag}: the mode button, tapped twice; a stray Enter and a double tap after the end`,
      async () => {
        const { page, d } = await open(browser, url, s);
        try {
          await page.keyboard.type('5\r');
          await waitfor(d, mode);
          const b = await page.$('#modes [data-key="x"]');
          const box = await b.boundingBox();
          assert.ok(box.height >= 44 && box.width >= 120, `a large button: ${JSON.stringify(box)}`);
          const x = box.x + box.width / 2;
          const y = box.y + box.height / 2;
          await page.touchscreen.tap(x, y);
          await page.touchscreen.tap(x, y);
          await waitfor(d, degrees);
          await page.keyboard.type('30\r7\r30\r');
          await page.waitForFunction(() => !window.sinebarpage.running(), { timeout: 10000 });
          // Within a second of the end: Enter and a double tap on New run.
          await page.keyboard.press('Enter');
          const again = await (await page.$('#again')).boundingBox();
          await page.touchscreen.tap(again.x + 4, again.y + 4);
          await page.touchscreen.tap(again.x + 4, again.y + 4);
          await sleep(300);
          assert.ok(!(await page.evaluate(() => window.sinebarpage.running())), 'no new run');
          assert.strictEqual(await text(d), dmsrun);
          // Asked for clearly, a new run keeps the last one's report.
          await sleep(1000);
          await page.touchscreen.tap(again.x + 4, again.y + 4);
          await waitfor(d, distance);
          const kept = await page.evaluate(() => [
            [...document.querySelectorAll('#reports pre')].map((p) => p.textContent),
            window.sinebarpage.scrollback(),
          ]);
          assert.deepStrictEqual(kept[0], [dmsrun], 'the report in the list');
          assert.ok(kept[1].includes(dmsrun), 'the report in the scrollback');
        } finally {
          await page.close();
        }
      },
    );
  }
}

module.exports = { phone, ua, key229, enterkey, composed };
