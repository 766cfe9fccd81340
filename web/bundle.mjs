// The page's script and style, each bundled into one minified file with
// the terminal's: only the code that the page reaches, in one request.
//   node web/bundle.mjs OUTDIR DEPFILE
// DEPFILE names every source read, for the build to know when to run again.
import { existsSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

const here = dirname(fileURLToPath(import.meta.url));
const [out, depfile] = process.argv.slice(2).map((p) => resolve(p));

const common = {
  bundle: true,
  minify: true,
  write: true,
  metafile: true,
  logLevel: 'warning',
  absWorkingDir: here,
  legalComments: 'eof',
};
const results = await Promise.all([
  esbuild.build({
    ...common,
    // The page's own script is the entry (page.js); the registration of the
    // offline copy and the first screen's hand-over come with it.
    stdin: {
      contents: "import './offline.js';\nimport './first-screen.js';\nimport './page.js';\n",
      resolveDir: here,
      sourcefile: 'page-entry.js',
    },
    inject: [join(here, 'terminal-global.js')],
    format: 'iife',
    outfile: join(out, 'page.js'),
  }),
  esbuild.build({
    ...common,
    stdin: {
      contents:
        "@import '@xterm/xterm/css/xterm.css';\n@import './page.css';\n" +
        "@import './first-screen.css';\n",
      resolveDir: here,
      sourcefile: 'page-entry.css',
      loader: 'css',
    },
    outfile: join(out, 'page.css'),
  }),
]);

const inputs = new Set();
for (const r of results) {
  for (const name of Object.keys(r.metafile.inputs)) {
    const file = resolve(here, name);
    if (existsSync(file)) inputs.add(file); // not the entries given inline
  }
}
const esc = (p) => p.replace(/ /g, '\\ ');
writeFileSync(
  depfile,
  `${esc(join(out, 'page.js'))} ${esc(join(out, 'page.css'))}: ` +
    [...inputs].sort().map(esc).join(' \\\n  ') +
    '\n',
);
