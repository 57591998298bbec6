// The service worker: keeps every file of one build in a cache named after the build's
// version, so the game starts and plays with no network after its first visit.
//
// Files of the build are answered cache-first (they never change within a version); the
// page itself is matched without its query (?scene=..&seed=..). Anything else goes to the
// network. A new build has a new version here, so the browser installs the new worker, which
// fills a new cache and deletes the old ones when it takes over.
"use strict";

var VERSION = "@BUILD_VERSION@";
var CACHE = "tile-orchard-" + VERSION;
var FILES = @BUILD_FILES@;

self.addEventListener("install", function (event) {
  event.waitUntil(
    caches.open(CACHE).then(function (cache) {
      // "reload" skips the HTTP cache, so the files are this build's and not an older copy.
      return cache.addAll(FILES.map(function (file) { return new Request(file, { cache: "reload" }); }));
    }).then(function () { return self.skipWaiting(); })
  );
});

self.addEventListener("activate", function (event) {
  event.waitUntil(
    caches.keys().then(function (names) {
      return Promise.all(names.map(function (name) {
        if (name.indexOf("tile-orchard-") === 0 && name !== CACHE) return caches.delete(name);
        return null;
      }));
    }).then(function () { return self.clients.claim(); })
  );
});

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  var navigation = request.mode === "navigate";
  event.respondWith(
    caches.open(CACHE).then(function (cache) {
      var key = navigation ? "index.html" : request;
      return cache.match(key, { ignoreSearch: navigation }).then(function (cached) {
        return cached || fetch(request);
      });
    })
  );
});
