// Lighthouse's scores for the page as `python3 -m http.server` serves it,
// on a phone (its default: slow 4G, a CPU 4 times slower) and on a desktop,
// each the median of some runs; with the audits that cost points.
//   (cd bench/lighthouse && npm ci) && node bench/lighthouse/scores.js build-web/web [runs]
// Lighthouse is slow and its scores vary from run to run, so it is kept out
// of CI and out of the page's own packages.
'use strict';

const {execFileSync, spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {installed} = require('../../web/test/installed');

const root = path.resolve(process.argv[2] || 'build-web/web');
const runs = Number(process.argv[3] || 3);
const lighthouse = path.join(__dirname, 'node_modules/.bin/lighthouse');

// python3's server on a free port of 127.0.0.1.
function serve() {
  const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0'],
      {cwd: root, stdio: ['ignore', 'pipe', 'ignore']});
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => {
      const m = String(d).match(/port (\d+)/);
      if (m) resolve({server, url: `http://127.0.0.1:${m[1]}/`});
    });
    server.on('exit', () => reject(new Error('python3 -m http.server did not start')));
  });
}

function score(url, preset) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sinebar-lighthouse-'));
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update',
    '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  const args = [url, '--quiet', '--output=json', '--output-path=stdout',
    `--chrome-flags=${flags.join(' ')}`];
  if (preset === 'desktop') args.push('--preset=desktop');
  try {
    const out = execFileSync(lighthouse, args, {
      env: {...process.env, CHROME_PATH: installed('CHROMIUM', ['chromium', 'chromium-browser'])},
      maxBuffer: 64 << 20,
    });
    return JSON.parse(out);
  } finally {
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const cats = ['performance', 'accessibility', 'best-practices', 'seo'];

async function main() {
  const {server, url} = await serve();
  try {
    console.log('| | performance | accessibility | best practices | SEO |');
    console.log('|---|---|---|---|---|');
    const lost = new Map();
    for (const preset of ['mobile', 'desktop']) {
      const reports = [];
      for (let i = 0; i < runs; i++) reports.push(score(url, preset));
      const row = cats.map((c) => Math.round(100 * median(reports.map((r) => r.categories[c].score))));
      console.log(`| ${preset} | ${row.join(' | ')} |`);
      // The audits of the run of the median performance score.
      const perf = reports.map((x) => x.categories.performance.score);
      const r = reports[perf.indexOf(median(perf))];
      const m = (id) => r.audits[id].displayValue;
      lost.set(preset, `FCP ${m('first-contentful-paint')}, LCP ${m('largest-contentful-paint')}, ` +
          `TBT ${m('total-blocking-time')}, SI ${m('speed-index')}, CLS ${m('cumulative-layout-shift')}`);
      for (const c of cats) {
        for (const ref of r.categories[c].auditRefs) {
          const a = r.audits[ref.id];
          if (ref.weight > 0 && a.score !== null && a.score < 1) {
            lost.set(`${preset} ${ref.id}`, `${c}: ${a.title} (score ${a.score}` +
                `${a.displayValue ? ', ' + a.displayValue : ''})`);
          }
        }
      }
    }
    for (const [k, v] of lost) console.log(`${k}: ${v}`);
  } finally {
    server.kill();
  }
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
