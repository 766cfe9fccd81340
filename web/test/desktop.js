// The desktop runs, the same in every engine: each case's keys typed or
// pasted, the terminal's text compared with the transcript, the alarm and
// the end of the run checked; a new run for each case, alternately by the
// button and by Enter.
'use strict';

const assert = require('assert');
const { cases, distance } = require('./transcripts');

const text = (d) =>
  d.evaluate(async () => {
    await window.sinebarpage.settled();
    return window.sinebarpage.text();
  });
const waitfor = (d, what) => d.waitfor((w) => window.sinebarpage.text().endsWith(w), what);
const running = (d) => d.evaluate(() => window.sinebarpage.running());
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// open(): a fresh page; check(name, f): one case, counted.
async function desktop(open, check, { heard = true } = {}) {
  let d = null;
  for (const [i, c] of cases.entries()) {
    await check(c.name, async () => {
      if (!d || c.fresh) {
        d = await open();
        await d.waitfor(() => window.sinebarpage);
      } else if (!(await running(d))) {
        // A new run is granted a second after the end.
        await sleep(1100);
        if (i % 2) await d.click('#again');
        else await d.keys('\r');
      }
      await waitfor(d, distance);
      const before = await d.evaluate(() => window.sinebarpage.tones.length);
      if (c.paste) await d.paste(c.paste);
      else {
        for (const [prompt, k] of c.steps) {
          await waitfor(d, prompt);
          await d.keys(k);
        }
      }
      await d.waitfor(() => !window.sinebarpage.running());
      if (c.restart) {
        await sleep(1100);
        await d.keys('\r');
        await waitfor(d, distance);
      } else {
        const how = await d.evaluate(() =>
          document.getElementById('ended').hidden
            ? null
            : document.getElementById('how').textContent,
        );
        assert.strictEqual(how, c.stopped ? 'The run was stopped.' : 'The run has ended.');
      }
      assert.strictEqual(await text(d), c.want);
      const t = await d.evaluate(() => window.sinebarpage.tones);
      if (c.alarm) {
        assert.strictEqual(t.length, before + 1, 'one alarm');
        const a = t[t.length - 1];
        assert.ok(Math.abs(a.hz - 440) < 1, `440 Hz, not ${a.hz}`);
        // Timed by the program's clock and measured by the page's, which
        // some engines make coarser by a few milliseconds.
        assert.ok(a.ms >= 90 && a.ms < 1000, `100 ms, not ${a.ms}`);
        if (heard)
          assert.strictEqual(a.heard, !c.fresh, 'heard once a key was pressed on the page');
      } else {
        assert.strictEqual(t.length, before, 'no alarm');
      }
    });
  }
  return d;
}

module.exports = { desktop, text, waitfor, sleep };
