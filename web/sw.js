// The service worker: keeps the whole site for play without a network. Its cache is named by
// the site's version (a hash of every file), so a new build comes in whole: it is stored
// beside the old one while the old one is still serving, takes over only once no page of the
// old one is open, or once the player asks for it (the main menu says a new version is ready;
// its one tap sends "take over" and reloads), and then the old cache goes. A page is only ever
// served files of one version, never a mix. The page keeps the pictures and sounds its worker
// made in the same cache, under "made/". The documents live in IndexedDB, which this never
// touches.
const version = /*KORVALO_VERSION*/;
const files = /*KORVALO_FILES*/;
const cacheName = `korvalo-${version}`;
// Names carrying their content's hash may come from the HTTP cache; the others are asked for.
const contentNamed = /\.[0-9a-f]{10}\./;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => Promise.all(files.map((file) =>
    fetch(file, { cache: contentNamed.test(file) ? 'default' : 'no-cache' }).then((response) => {
      if (!response.ok) throw new Error(`${file}: ${response.status}`);
      return cache.put(file, response);
    })))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('korvalo-') && n !== cacheName)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return;
  // The page under any of its names ("./", "index.html", with a query) is the cached page.
  let name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' || name === '' || name === 'index.html') name = './';
  event.respondWith(caches.open(cacheName).then((cache) => cache.match(name)).then((hit) => hit || fetch(request)));
});
