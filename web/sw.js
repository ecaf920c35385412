// GeoQuiz's service worker: the game offline after the first visit, a new
// version taken cleanly at the next start, and the cross-origin isolation
// headers the game's threads need on hosts that do not send them.
'use strict';
const VERSION = '@GEOQUIZ_WEB_VERSION@';  // replaced by the build with a hash of the files
const CACHE = 'geoquiz-' + VERSION;
// What a start needs; the lazy files (lazy.json: country flags, other languages)
// are kept as the game first reads them, and all of them once the page asks to fill.
const SHELL = ['./', 'index.html', 'fetch-worker.js', 'geoquiz.js', 'geoquiz.wasm', 'geoquiz.worker.js', 'geoquiz.data', 'lazy.json',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];
const lazyUrl = path => new URL(encodeURI(path.replace(/^\/assets\//, 'lazy/')), self.registration.scope).href;

// A lazy file whose hash is unchanged is carried over from the version before.
async function carryOver(cache) {
  const index = await (await cache.match('lazy.json')).json();
  for (const name of await caches.keys()) {
    if (!name.startsWith('geoquiz-') || name === CACHE) continue;
    const old = await caches.open(name);
    const oldList = await old.match('lazy.json');
    if (!oldList) continue;
    const before = await oldList.json();
    for (const [path, hash] of Object.entries(index)) {
      if (before[path] !== hash) continue;
      const hit = await old.match(lazyUrl(path));
      if (hit && !(await cache.match(lazyUrl(path)))) await cache.put(lazyUrl(path), hit);
    }
  }
}

// Every lazy file not kept yet, a few at a time, so the whole game plays offline.
async function fill() {
  const cache = await caches.open(CACHE);
  const list = await cache.match('lazy.json');
  if (!list) return;
  const todo = [];
  for (const path of Object.keys(await list.json())) if (!(await cache.match(lazyUrl(path)))) todo.push(lazyUrl(path));
  await Promise.all(Array.from({ length: 4 }, async () => {
    for (let url; (url = todo.shift());) {
      try {
        const r = await fetch(url);
        if (r.ok) await cache.put(url, r);
      } catch (e) { return; }  // offline: the next start tries again
    }
  }));
}

self.addEventListener('install', event => {
  // The whole game is fetched into a cache of this version before it may take over.
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(SHELL.map(u => new Request(u, { cache: 'reload' })));
    await carryOver(cache);
    // The first install has nothing to replace: take over at once.
    if (!self.registration.active) await self.skipWaiting();
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith('geoquiz-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The page asks a waiting version to take over when it starts, before the game runs.
self.addEventListener('message', event => {
  if (event.data === 'activate') self.skipWaiting();
  if (event.data === 'fill') event.waitUntil(fill());
});

function isolated(response) {
  if (!response || response.status === 0 || response.type === 'opaque') return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener('fetch', event => {
  const req = event.request;
  const url = new URL(req.url);
  if (req.method !== 'GET' || url.origin !== self.location.origin) return;  // the game's own web requests
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // Pages are the one shell, whatever the query (tests pass the command line there).
    const key = req.mode === 'navigate' ? 'index.html' : req;
    const hit = await cache.match(key, { ignoreSearch: req.mode === 'navigate' });
    if (hit) return isolated(hit);
    try {
      const response = await fetch(req);
      if (response.ok && req.mode !== 'navigate') cache.put(req, response.clone());
      return isolated(response);
    } catch (err) {
      const fallback = await cache.match('index.html');
      if (req.mode === 'navigate' && fallback) return isolated(fallback);
      throw err;
    }
  })());
});
