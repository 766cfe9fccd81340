// A static server for the page's folder, as any would serve it, on a free
// port of the loopback address. hold() gives a path under which the same
// folder is served with its page.js held back until release(): the first
// screen without the terminal, for as long as a test wants it.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
};

function serve(root) {
  const holds = new Map(); // a held path's tag: the promise of its release
  const server = http.createServer(async (req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const held = /^\/held\/(\d+)(\/.*)$/.exec(name);
    if (held) {
      name = held[2];
      if (name === '/page.js') await holds.get(held[1]);
    }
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
  server.hold = () => {
    const tag = String(holds.size + 1);
    let release;
    holds.set(tag, new Promise((resolve) => (release = resolve)));
    return { path: `held/${tag}/`, release };
  };
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { serve };
