// The service worker: every file of one build of the page, kept in a cache
// named after the build, so that a reload and a new run need no network.
// The build writes the name and the files in (web/cache-list.mjs); a new
// build is a new worker, which takes its files and drops the old build's.
'use strict';

const build = '@BUILD@';
// Each file with its SHA-256: a file that a half-finished upload left from
// another build fails the copy, and the build before stays until the next
// visit tries again.
const files = @FILES@;

const prefix = 'sinebar ' + self.registration.scope + ' ';
const name = prefix + build;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(name);
    await cache.addAll(files.map(([file, integrity]) =>
      new Request(file, {cache: 'no-cache', integrity})));
    // The new build for the next page that loads, not after every tab of
    // the old one has closed.
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith(prefix) && key !== name) await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

// The page's files from the cache, whatever the query; the folder itself is
// its index.html. Anything else, or a file the cache lacks, goes to the
// network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const scope = self.registration.scope;
  if (request.method !== 'GET' || !request.url.startsWith(scope)) return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  const key = url.href === scope ? scope + 'index.html' : url.href;
  event.respondWith(caches.open(name)
      .then((cache) => cache.match(key))
      .then((hit) => hit || fetch(request)));
});
