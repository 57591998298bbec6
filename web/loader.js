// The page shell's loader: downloads the game (tile-orchard.wasm) and the start data package
// with a determinate progress bar, starts the program, hides the loading screen after the
// first frame and then fetches the late data package (music, sounds, later screens and
// levels) into the file system. It also registers the service worker that keeps every built
// file for offline play.
//
// build.json (written when the site is staged) gives the build's version and each file's size
// in bytes, so the bar knows the total before the first byte arrives.
"use strict";

(function () {
  var START_FILES = ["tile-orchard.wasm", "start-data.data"];
  var LATE_PACKAGE = "late-data";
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

  function registerServiceWorker() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }).catch(function (error) {
      console.warn("service worker not registered: " + error.message);
    });
  }

  // Packages fetched by this loader, handed to Emscripten's package loaders by name.
  var packages = {};

  function loadLatePackage(attempt) {
    download(LATE_PACKAGE + ".data", function () {})
      .then(function (buffer) {
        packages[LATE_PACKAGE + ".data"] = buffer;
        return addScript(LATE_PACKAGE + ".js");
      })
      .then(function () {
        Module.lateDataLoaded();
      })
      .catch(function (error) {
        // Not fatal: the first screens play on; later screens wait for the data.
        console.warn("late data: " + error.message + (attempt < 3 ? "; trying again" : ""));
        if (attempt < 3) setTimeout(function () { loadLatePackage(attempt + 1); }, 3000 * attempt);
      });
  }

  function start(build) {
    var sizes = build.sizes || {};
    var total = 0;
    START_FILES.forEach(function (name) { total += sizes[name] || 0; });
    var received = 0;
    function onBytes(delta) {
      received += delta;
      showProgress(total > 0 ? received / total : 0);
    }
    status.textContent = "Loading…";
    return Promise.all(START_FILES.map(function (name) { return download(name, onBytes); }))
      .then(function (buffers) {
        var wasm = buffers[0];
        packages["start-data.data"] = buffers[1];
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
            WebAssembly.instantiate(wasm, imports)
              .then(function (result) { done(result.instance, result.module); })
              .catch(function (error) {
                console.error("the game's code cannot start: " + error.message);
                fail("This browser cannot run the game.");
              });
            return {};
          },
          onFirstFrame: function () {
            loading.classList.add("done");
            setTimeout(function () { loading.style.display = "none"; }, 400);
            loadLatePackage(1);
          },
          onAbort: function () {
            fail("The game stopped. Reload the page to play again.");
          },
        };
        return addScript("start-data.js").then(function () { return addScript("tile-orchard.js"); });
      });
  }

  registerServiceWorker();
  fetch("build.json", { cache: "no-cache" })
    .then(function (response) {
      if (!response.ok) throw new Error("build.json: HTTP " + response.status);
      return response.json();
    })
    .then(start)
    .catch(function (error) {
      console.error("loading failed: " + error.message);
      fail("The game could not be downloaded. Check the connection and reload the page.");
    });
})();
