// The page shell's loader: downloads the game (tile-orchard.wasm) and the start data package
// with a determinate progress bar, starts the program and hides the loading screen after the
// first frame. Once the board shows ("ready") it fetches the later packages one after the
// other into the file system: the sounds (small, heard at the first tap), the rest of the art
// and the later levels, then the music. Nothing else competes with the first screen.
//
// Offline play: once every package is in, the page puts what it downloaded into the cache of
// this build's version (build.json) and only then registers the service worker, which finds
// its files there and downloads nothing again. A later visit answered by the worker skips all
// of this. A new build has a new version and a new worker, which fills its own cache and takes
// over when no page of the old build is open (sw.js).
//
// build.json (written when the site is staged) gives the build's version and each file's size
// in bytes, so the bar knows the total before the first byte arrives.
"use strict";

(function () {
  var START_FILES = ["tile-orchard.wasm", "start-data.data"];
  var LATE_PACKAGES = ["sounds-data", "late-data", "music-data"];
  // The later packages start at the latest this long after the first frame, board or not.
  var LATE_START_FALLBACK_MS = 5000;
  var CACHE_PREFIX = "tile-orchard-";
  var TYPES = { wasm: "application/wasm", js: "text/javascript", json: "application/json",
                html: "text/html", css: "text/css", png: "image/png",
                webmanifest: "application/manifest+json" };
  var loading = document.getElementById("loading");
  var fill = loading.querySelector(".fill");
  var bar = loading.querySelector(".bar");
  var status = loading.querySelector(".status");

  function showProgress(fraction) {
    var percent = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    fill.style.width = percent + "%";
    bar.setAttribute("aria-valuenow", String(percent));
  }

  function fail(message) {
    loading.classList.add("failed");
    loading.classList.remove("done");
    status.textContent = message;
  }

  // Developer log lines: the engine marks warnings and errors with a prefix.
  function logLine(text) {
    if (text.indexOf("[error] ") === 0) console.error(text);
    else if (text.indexOf("[warning] ") === 0) console.warn(text);
    else console.log(text);
  }

  // Fetches `url` as an ArrayBuffer, reporting received bytes through onBytes(delta).
  function download(url, onBytes) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ": HTTP " + response.status);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (buffer) {
          onBytes(buffer.byteLength);
          return buffer;
        });
      }
      var reader = response.body.getReader();
      var chunks = [];
      var length = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var whole = new Uint8Array(length);
            var at = 0;
            chunks.forEach(function (chunk) { whole.set(chunk, at); at += chunk.length; });
            return whole.buffer;
          }
          chunks.push(step.value);
          length += step.value.length;
          onBytes(step.value.length);
          return pump();
        });
      }
      return pump();
    });
  }

  function addScript(src) {
    return new Promise(function (resolve, reject) {
      var script = document.createElement("script");
      script.src = src;
      script.async = false;  // keep the order: the data loader before the program
      script.onload = function () { resolve(); };
      script.onerror = function () { reject(new Error(src + " did not load")); };
      document.body.appendChild(script);
    });
  }

  function delay(ms) {
    return new Promise(function (resolve) { setTimeout(resolve, ms); });
  }

  // Packages fetched by this loader, handed to Emscripten's package loaders by name.
  var packages = {};
  // What this page downloaded, by file name, for the offline cache.
  var downloaded = {};

  // Fetches one later package into the file system, trying three times.
  function loadPackage(name, attempt) {
    return download(name + ".data", function () {})
      .then(function (buffer) {
        packages[name + ".data"] = buffer;
        downloaded[name + ".data"] = buffer;
        return addScript(name + ".js");
      })
      .then(function () { Module.packageLoaded(name); })
      .catch(function (error) {
        // Not fatal: the game plays on; what needs these files waits for them.
        console.warn(name + ": " + error.message + (attempt < 3 ? "; trying again" : ""));
        if (attempt >= 3) throw error;
        return delay(3000 * attempt).then(function () { return loadPackage(name, attempt + 1); });
      });
  }

  var lateStarted = false;
  function loadLateData(build) {
    if (lateStarted) return;
    lateStarted = true;
    LATE_PACKAGES.reduce(function (previous, name) {
      return previous.then(function () { return loadPackage(name, 1); });
    }, Promise.resolve())
      .then(function () { return fillOfflineCache(build); })
      .then(registerServiceWorker)
      .catch(function (error) {
        console.warn("offline play is not set up this time: " + error.message);
      });
  }

  function offlinePossible() {
    return "serviceWorker" in navigator && "caches" in window && window.isSecureContext;
  }

  // Puts every file of the build into the cache named after its version: the ones this page
  // downloaded from their bytes, the page's own small files from the browser's HTTP cache.
  function fillOfflineCache(build) {
    if (!offlinePossible()) return Promise.resolve();
    var name = CACHE_PREFIX + build.version;
    return caches.has(name).then(function (present) {
      if (present) return null;  // filled before, or by the worker
      return caches.open(name).then(function (cache) {
        var files = Object.keys(build.sizes || {}).concat(["build.json"]);
        return Promise.all(files.map(function (file) {
          var type = TYPES[file.substring(file.lastIndexOf(".") + 1)] || "application/octet-stream";
          if (downloaded[file]) {
            return cache.put(file, new Response(downloaded[file], { headers: { "Content-Type": type } }));
          }
          return fetch(file, { cache: "force-cache" }).then(function (response) {
            if (response.ok) return cache.put(file, response);
            return null;  // the worker fetches it
          });
        }));
      });
    }).then(function () { downloaded = {}; });
  }

  function registerServiceWorker() {
    if (!offlinePossible()) return;
    navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }).catch(function (error) {
      console.warn("service worker not registered: " + error.message);
    });
  }

  // The start files are fetched at once, beside build.json: the bar learns their total when
  // build.json arrives.
  var total = 0;
  var received = 0;
  function onBytes(delta) {
    received += delta;
    showProgress(total > 0 ? received / total : 0);
  }
  var wasmDownload = download(START_FILES[0], onBytes);
  var dataDownload = download(START_FILES[1], onBytes);
  // The program compiles while the start data is still arriving.
  var compiled = wasmDownload.then(function (buffer) { return WebAssembly.compile(buffer); });
  var startDownloads = Promise.all([wasmDownload, dataDownload, compiled]);
  startDownloads.catch(function () {});  // handled where start() waits for it

  function start(build) {
    var sizes = build.sizes || {};
    START_FILES.forEach(function (name) { total += sizes[name] || 0; });
    onBytes(0);
    status.textContent = "Loading…";
    return startDownloads
      .then(function (buffers) {
        var wasm = buffers[0];
        var module = buffers[2];
        packages["start-data.data"] = buffers[1];
        downloaded["tile-orchard.wasm"] = wasm;
        downloaded["start-data.data"] = buffers[1];
        showProgress(1);
        status.textContent = "Starting…";
        window.Module = {
          canvas: document.getElementById("canvas"),
          print: logLine,
          printErr: logLine,
          // The data packages' loaders ask here before fetching by themselves.
          getPreloadedPackage: function (name) {
            var base = name.substring(name.lastIndexOf("/") + 1);
            var buffer = packages[base] || null;
            delete packages[base];
            return buffer;
          },
          instantiateWasm: function (imports, done) {
            WebAssembly.instantiate(module, imports)
              .then(function (instance) { done(instance, module); })
              .catch(function (error) {
                console.error("the game's code cannot start: " + error.message);
                fail("This browser cannot run the game.");
              });
            return {};
          },
          onFirstFrame: function () {
            loading.classList.add("done");
            setTimeout(function () { loading.style.display = "none"; }, 400);
            setTimeout(function () { loadLateData(build); }, LATE_START_FALLBACK_MS);
          },
          onReady: function () { loadLateData(build); },
          onAbort: function () {
            fail("The game stopped. Reload the page to play again.");
          },
        };
        return addScript("start-data.js").then(function () { return addScript("tile-orchard.js"); });
      });
  }

  fetch("build.json", { cache: "no-cache" })
    .then(function (response) {
      if (!response.ok) throw new Error("build.json: HTTP " + response.status);
      return response.json();
    })
    .then(start)
    .catch(function (error) {
      if (typeof WebAssembly === "object" && error instanceof WebAssembly.CompileError) {
        console.error("the game's code cannot start: " + error.message);
        fail("This browser cannot run the game.");
        return;
      }
      console.error("loading failed: " + error.message);
      fail("The game could not be downloaded. Check the connection and reload the page.");
    });
})();
