// The page's service worker: it keeps the page's files (page_files.js) so
// that the page, once visited, starts and plays without the network. The
// cache is named after the project's version and the files' contents
// (written in by the build, web/page_cache_name.cmake): a new build gets a
// new cache, and the old one is removed once the new one has everything.
'use strict';
importScripts('page_files.js');

const CACHE = '@PAGE_CACHE@';
const CACHE_FAMILY = 'tavo-';

self.addEventListener('install', (event) => {
  // Straight from the server, not from the browser's own cache.
  const requests = PAGE_FILES.map((name) => new Request(name, { cache: 'reload' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(CACHE_FAMILY) && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page's own files come from the cache (whatever the address asks of
// the page: ?args=..., ?script=...); everything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!PAGE_FILES.includes(name)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(name))
    .then((kept) => kept || fetch(request)));
});
