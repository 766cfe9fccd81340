// The service worker: every file of one build of the page, kept in a cache
// named after the build, so that a reload and a new run need no network.
// The build writes the name and the files in (web/cache-list.mjs); a new
// build is a new worker, which takes its files and drops the old build's.
'use strict';

const build = '@BUILD@';
// Each file with its SHA-256, as built.
const files = /* @FILES@ */ [];

const prefix = 'sinebar ' + self.registration.scope + ' ';
const name = prefix + build;

// Files that differ from the build's come from an upload still under way,
// which is waited out; or from a server that changes files on their way,
// whose files are then taken as it serves them, so that a page does not
// stay on the last build for ever.
const tries = 3;
const pause = 2000; // ms between tries

const sha256 = async (response) =>
  'sha256-' +
  btoa(
    String.fromCharCode(
      ...new Uint8Array(await crypto.subtle.digest('SHA-256', await response.arrayBuffer())),
    ),
  );

async function take() {
  for (let i = 1; ; i++) {
    // A file that cannot be fetched fails the install: the build before
    // stays, and the next visit tries again.
    const got = await Promise.all(
      files.map(async ([file, sum]) => {
        const response = await fetch(new Request(file, { cache: 'no-cache' }));
        if (!response.ok) throw new Error(`${file}: ${response.status}`);
        return { file, response, same: (await sha256(response.clone())) === sum };
      }),
    );
    if (got.every((g) => g.same) || i === tries) return got;
    await new Promise((resolve) => setTimeout(resolve, pause));
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const got = await take();
      const cache = await caches.open(name);
      await Promise.all(got.map((g) => cache.put(g.file, g.response)));
      // The new build for the next page that loads, not after every tab of
      // the old one has closed.
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const key of await caches.keys()) {
        if (key.startsWith(prefix) && key !== name) await caches.delete(key);
      }
      await self.clients.claim();
    })(),
  );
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
  event.respondWith(
    caches
      .open(name)
      .then((cache) => cache.match(key))
      .then((hit) => hit || fetch(request)),
  );
});
