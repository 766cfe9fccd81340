// A static server for the page's folder, as any would serve it, on a free
// port of the loopback address, under base. Its folder (dir) can change
// under it, as a new release would, and it can change what it serves on
// the way (alter); it notes what it serves, and its close() cuts off open
// connections as a network gone would. hold() gives a path under which the
// same folder is served with its page.js held back until release(): the
// first screen without the terminal, for as long as a test wants it.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const plain = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
};

// types: more of them than a plain server knows.
function serve(dir, { base = '/', types = {} } = {}) {
  const known = { ...plain, ...types };
  const site = { dir, served: [], alter: null };
  const holds = new Map(); // a held path's tag: the promise of its release
  const server = http.createServer(async (req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (!name.startsWith(base)) {
      res.writeHead(403).end();
      return;
    }
    name = name.slice(base.length - 1);
    const held = /^\/held\/(\d+)(\/.*)$/.exec(name);
    if (held) {
      name = held[2];
      if (name === '/page.js') await holds.get(held[1]);
    }
    const file = path.join(site.dir, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(site.dir + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      const rel = path.relative(site.dir, file);
      site.served.push(rel);
      res.writeHead(200, {
        'Content-Type': known[path.extname(file)] || 'application/octet-stream',
      });
      res.end(site.alter ? site.alter(rel, data) : data);
    });
  });
  site.hold = () => {
    const tag = String(holds.size + 1);
    let release;
    holds.set(tag, new Promise((resolve) => (release = resolve)));
    return { path: `held/${tag}/`, release };
  };
  const sockets = new Set();
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  site.close = () =>
    new Promise((resolve) => {
      server.close(resolve);
      for (const s of sockets) s.destroy();
    });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      site.port = server.address().port;
      site.url = `http://127.0.0.1:${site.port}${base}`;
      resolve(site);
    });
  });
}

module.exports = { serve };
