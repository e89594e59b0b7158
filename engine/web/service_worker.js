// Keeps the whole site in the browser after the first visit, so the game starts with
// no network at all. The build writes the version (a digest of every file) and the
// file list in: a new build is a new worker with a cache of its own, which takes
// over once no page of the old one is open, and throws the old cache away.
'use strict';
const kVersion = '@VERSION@';
const kFiles = @FILES@;
const kCache = 'dezudodi-' + kVersion;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
      .filter((name) => name.startsWith('dezudodi-') && name !== kCache)
      .map((name) => caches.delete(name)))));
});

// The site's own files come from the cache (the page whatever its query, so a replay
// link works offline too); anything else, or anything missing, from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kCache)
      .then((cache) => cache.match(request, {ignoreSearch: request.mode === 'navigate'}))
      .then((cached) => cached || fetch(request)));
});
