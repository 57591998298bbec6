// The service worker: keeps every file of one build in a cache named after the build's
// version, so the game starts and plays with no network after its first visit.
//
// The page registers this worker only after it has downloaded everything and put it into
// that cache itself (loader.js), so installing fetches only what is still missing there and
// never competes with the first load. Files of the build are answered cache-first (they never
// change within a version); the page itself is matched without its query (?level=..&seed=..).
// Anything else (a later level's single file, say) goes to the network.
//
// A new build has a new version here, so the browser installs the new worker, which fills a
// new cache. It takes over once no page of the old build is open (a page keeps the build it
// started with), and then deletes the old caches.
"use strict";

var VERSION = "@BUILD_VERSION@";
var CACHE = "tile-orchard-" + VERSION;
var FILES = @BUILD_FILES@;

self.addEventListener("install", function (event) {
  event.waitUntil(
    caches.open(CACHE).then(function (cache) {
      return Promise.all(FILES.map(function (file) {
        return cache.match(file).then(function (cached) {
          if (cached) return null;
          // "reload" skips the HTTP cache, so the file is this build's and not an older copy.
          return fetch(new Request(file, { cache: "reload" })).then(function (response) {
            if (!response.ok) throw new Error(file + ": HTTP " + response.status);
            return cache.put(file, response);
          });
        });
      }));
    })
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
