// Writes the service worker of one build: its name, a hash of the page's
// files, and each file with its SHA-256, into the worker's source.
//   node web/cache-list.mjs DIR TEMPLATE FILE...
// FILEs are the page's files, relative to DIR; DIR/sw.js is written.
import { readFileSync, writeFileSync } from 'node:fs';
import { createHash } from 'node:crypto';
import { join } from 'node:path';

const [dir, template, ...files] = process.argv.slice(2);
const digest = (data, enc) => createHash('sha256').update(data).digest(enc);
const list = files.sort().map((f) => [f, 'sha256-' + digest(readFileSync(join(dir, f)), 'base64')]);
// The build is what its files hold, not when or where it was built.
const build = digest(list.map(([f, h]) => `${f} ${h}\n`).join(''), 'hex').slice(0, 16);
const source = readFileSync(template, 'utf8')
  .replace('@BUILD@', build)
  .replace(
    '/* @FILES@ */ []',
    '[\n' + list.map((e) => '  ' + JSON.stringify(e)).join(',\n') + ',\n]',
  );
writeFileSync(join(dir, 'sw.js'), source);
console.log(`sw.js: build ${build}, ${list.length} files`);
