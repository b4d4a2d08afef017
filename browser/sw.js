// The page's service worker: it keeps the page's files so the game starts and plays offline
// after one visit, and takes a new build at the next start. browser/package.mjs writes the
// build's name and its files in.
// - Installing keeps every file of the first start in a cache named after the build.
// - The page itself is asked of the network first (so a new build is seen at the next start)
//   and taken from the cache when the network fails. Every other file has a name that changes
//   with its content, so a kept copy is always right: the cache first, else the network (and
//   the answer kept, so the fonts fetched later are there offline too).
// - A new worker waits until no page of the old build is open, and only then drops the old
//   build's cache: a picture being stitched never loses the files it runs on.
const BUILD = "BUILD";
const FILES = [/* FILES */];
const CACHE = `stitchbook-${BUILD}`;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith("stitchbook-") && name !== CACHE)
      .map((name) => caches.delete(name)))).then(() => self.clients.claim()));
});

function isPage(request, url) {
  return request.mode === "navigate" || url.pathname.endsWith("/") ||
    url.pathname.endsWith("/stitchbook.html") || url.pathname.endsWith("/index.html");
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) {
    return;
  }
  if (isPage(request, url)) {
    event.respondWith(fetch(request).catch(() =>
      caches.match("stitchbook.html", { cacheName: CACHE }).then((kept) =>
        kept || caches.match("stitchbook.html")).then((kept) =>
        kept || Response.error())));
    return;
  }
  event.respondWith(caches.match(request, { ignoreSearch: true }).then((kept) => {
    if (kept) {
      return kept;
    }
    return fetch(request).then((response) => {
      if (response.ok && url.pathname !== "/sw.js") {
        const copy = response.clone();
        caches.open(CACHE).then((cache) => cache.put(request, copy));
      }
      return response;
    });
  }));
});
