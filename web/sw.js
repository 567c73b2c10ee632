// Service worker of Tobrel: keeps every file of the app in a cache when installed, the sound
// clips of every set included (the page fetches its first clips before the worker controls
// it, so only the install can be sure to hold them), and serves them from it first, so the
// app works offline, with its sounds, after the first visit. The build fills in the file
// list and names the cache after the files' contents, so that a new build installs a new
// cache and drops the old one. A clip that is still missing (an install that has not
// finished) is kept as it is fetched.
'use strict';

const CACHE_NAME = 'tobrel-@CACHE_VERSION@';
const SHELL_FILES = ['@SHELL_FILES@'];
// The page has two addresses: it is fetched once, by the one the visitor opened (whose copy the
// browser may just revalidate), and kept under both.
const PAGE = './';
const PAGE_FILE = './index.html';

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE_NAME)
      .then((cache) =>
        cache
          .addAll(SHELL_FILES.filter((file) => file !== PAGE_FILE))
          .then(() => cache.match(PAGE))
          .then((page) => cache.put(PAGE_FILE, page))
      )
      .then(() => self.skipWaiting())
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(names.filter((n) => n.startsWith('tobrel-') && n !== CACHE_NAME).map((n) => caches.delete(n)))
      )
      .then(() => self.clients.claim())
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const isClip = new URL(request.url).pathname.includes('/AudioClips/');
  event.respondWith(
    caches.open(CACHE_NAME).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then(
        (cached) =>
          cached ||
          fetch(request).then((response) => {
            if (isClip && response.ok) cache.put(request, response.clone());
            return response;
          })
      )
    )
  );
});
