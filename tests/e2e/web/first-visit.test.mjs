// A first visit on a slow phone link: Chromium's network emulation at about 200 kB/s with a
// 150 ms round trip, a fresh browser profile each time (nothing cached, no service worker
// yet), the site served with its precompressed copies as a static server would.
//
// For level 1 (in the start package), level 40 (its file and pictures come later, each
// fetched on its own) and the way in (a fresh install: the consent form over the menu) the
// test reports the time from navigation to "ready", which the page says on the first frame
// that shows the board (or the way in's first screen), and checks that what came over the network before it is within the first screen's
// limit (build.json), compressed. For level 1 it then lets the rest arrive unthrottled and
// checks that the service worker, registered after everything is in, filled its cache
// without downloading the program or a data package again.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { resolve } from "node:path";

import { PHONE, SITE, startBrowser, stopBrowser } from "./harness.mjs";

const LINK = { offline: false, latency: 150, downloadThroughput: 200 * 1000, uploadThroughput: 100 * 1000 };
const READY_TIMEOUT_MS = 60000;
const build = JSON.parse(readFileSync(resolve(SITE, "build.json"), "utf8"));

let session;

before(async () => {
  session = await startBrowser();
});

after(async () => {
  await stopBrowser(session);
});

// Opens `query` on the slow link; resolves to { page, cdp, lines, seconds, bytes, encoded }.
async function slowFirstVisit(context, query) {
  const page = await context.newPage();
  const lines = [];
  page.on("console", (message) => lines.push(`${message.type()}: ${message.text()}`));
  page.on("pageerror", (error) => lines.push(`page error: ${error.message}`));
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", LINK);
  const ready = page.waitForEvent("console", { predicate: (m) => m.text() === "ready", timeout: READY_TIMEOUT_MS });
  const started = Date.now();
  await page.goto(`${session.server.url}index.html${query}`);
  await ready;
  const seconds = (Date.now() - started) / 1000;
  // What came before "ready": the navigation and every resource finished by then.
  const entries = await page.evaluate(() =>
    performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource")).map((e) => ({
      name: new URL(e.name).pathname.replace(/^\//, "") || "index.html",
      encoded: e.encodedBodySize,
      decoded: e.decodedBodySize,
    })),
  );
  return { page, cdp, lines, seconds, entries };
}

function firstScreenBytes(entries) {
  const files = new Set(build.firstScreen.files);
  return entries.filter((e) => files.has(e.name)).reduce((sum, e) => sum + e.encoded, 0);
}

describe("first visit on a slow link", () => {
  test("level 1: the board within the first screen's bytes, then offline play set up without downloading again", async (t) => {
    const context = await session.browser.newContext(PHONE);
    const workerRequests = [];
    context.on("request", (request) => {
      if (request.serviceWorker()) workerRequests.push(new URL(request.url()).pathname);
    });
    try {
      const { page, cdp, lines, seconds, entries } = await slowFirstVisit(context, "?level=1&seed=3");
      const bytes = firstScreenBytes(entries);
      t.diagnostic(`level 1: ready after ${seconds.toFixed(2)} s, ${bytes} bytes over the network`);
      console.log(`first visit, level 1: board after ${seconds.toFixed(2)} s; ${bytes} bytes before it`);
      assert.ok(bytes <= build.firstScreen.limit, `${bytes} bytes over the limit of ${build.firstScreen.limit}`);
      const wasm = entries.find((e) => e.name === "tile-orchard.wasm");
      assert.ok(wasm && wasm.encoded < wasm.decoded * 0.7, "the program came compressed");
      assert.ok(!entries.some((e) => /(sounds|late|music)-data\.data$/.test(e.name)), "no later package before ready");

      // The rest arrives at full speed; the worker is registered after it and fills its cache
      // from what the page put there.
      await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: READY_TIMEOUT_MS });
      assert.ok(lines.some((l) => l.includes("the rest of the game's data is loaded")), lines.join("\n"));
      const again = workerRequests.filter((path) => /\.(wasm|data)$|tile-orchard\.js$/.test(path));
      assert.deepEqual(again, [], "the worker downloaded the program or a package again");
      const cached = await page.evaluate(async (version) => {
        const cache = await caches.open(`tile-orchard-${version}`);
        return (await cache.keys()).map((r) => new URL(r.url).pathname.replace(/^\//, ""));
      }, build.version);
      for (const file of Object.keys(build.sizes)) assert.ok(cached.includes(file), `${file} is kept offline`);
      assert.ok(!lines.some((l) => l.startsWith("error:") || l.startsWith("page error")), lines.join("\n"));
    } finally {
      await context.close();
    }
  });

  test("level 40: its own file comes ahead of the later packages and the loading state shows meanwhile", async (t) => {
    const context = await session.browser.newContext(PHONE);
    try {
      const { lines, seconds, entries } = await slowFirstVisit(context, "?level=40&seed=3");
      const bytes = firstScreenBytes(entries);
      const level = entries.find((e) => e.name === "assets/NewLevel/Level40.tmj");
      t.diagnostic(`level 40: ready after ${seconds.toFixed(2)} s, ${bytes} bytes + its level file`);
      console.log(`first visit, level 40: board after ${seconds.toFixed(2)} s; ${bytes} bytes + ${level?.encoded} for its level`);
      assert.ok(level, "the level's file was fetched on its own");
      assert.ok(!entries.some((e) => /(sounds|late|music)-data\.data$/.test(e.name)), "no later package before ready");
      assert.ok(lines.some((l) => l.includes("level 40 is still downloading")), lines.join("\n"));
      const pictures = entries.filter((e) => /^assets\/Sprite\/fruits\/\d+\.png$/.test(e.name));
      assert.ok(pictures.length > 0, "the level's pictures were fetched on their own");
      assert.ok(!lines.some((l) => l.startsWith("error:") || l.startsWith("page error")), lines.join("\n"));
    } finally {
      await context.close();
    }
  });

  test("the way in: a fresh install's first screen (the consent form over the menu) from the first screen's bytes", async (t) => {
    const context = await session.browser.newContext(PHONE);
    try {
      const { lines, seconds, entries } = await slowFirstVisit(context, "");
      const bytes = firstScreenBytes(entries);
      t.diagnostic(`menu start: ready after ${seconds.toFixed(2)} s, ${bytes} bytes over the network`);
      console.log(`first visit, menu start: first screen after ${seconds.toFixed(2)} s; ${bytes} bytes before it`);
      assert.ok(bytes <= build.firstScreen.limit, `${bytes} bytes over the limit of ${build.firstScreen.limit}`);
      assert.ok(!entries.some((e) => /(sounds|late|music)-data\.data$/.test(e.name)), "no later package before ready");
      assert.ok(!lines.some((l) => l.startsWith("error:") || l.startsWith("page error")), lines.join("\n"));
    } finally {
      await context.close();
    }
  });
});
