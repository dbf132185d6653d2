// The page's service worker: after a first visit the whole game (its page, program and
// pictures) is kept in a cache of this build and served from it, so the game starts and
// plays without a network. scripts/web.sh writes BUILD (a digest of every file) and
// FILES (each file with its SHA-256) above this text, so every build's worker differs
// and the browser installs it: the new build is fetched whole into a cache of its own,
// each file checked against its digest (a half-updated server fails the install, which
// is tried again on a later visit), and the pages open on the old build keep the old
// cache until they close. Then the new worker takes over and the old cache goes.
// Progress is not here: it lives in IndexedDB, which no build replaces.
'use strict';
const CACHE = 'quibbo-' + BUILD;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchBuild() {
  const cache = await caches.open(CACHE);
  for (const [name, digest] of FILES) {
    const url = new URL(name, self.registration.scope);
    const response = await fetch(url, { cache: 'no-cache' });
    if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
    const got = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
    if (got !== digest) throw new Error(`${name} is not of this build (the server is being updated?)`);
    await cache.put(url, response);
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(fetchBuild().catch(async (e) => {
    await caches.delete(CACHE);  // nothing half-filled stays
    throw e;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith('quibbo-') && key !== CACHE) await caches.delete(key);
    }
  })());
});

// The build's files from its cache (whatever their query: ?seed=...); anything else
// from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const key = new URL(url.pathname.endsWith('/') ? url.pathname + 'index.html' : url.pathname, url);
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(key)) || fetch(request);
  })());
});
