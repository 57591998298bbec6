// The level screen in the browser, played to its end by touch: Debian's Chromium (headless,
// software WebGL) on a phone-sized touch screen against the staged site, tapping free tiles
// that the page's scene description (Module.inspect()) names, at their screen rectangles.
//
//   node --test tests/e2e/web/      (scripts/test-web.sh builds the site first)
//
// One seeded level is won by matching pictures already in the bar, another lost by filling
// the bar with pictures that never make a triple. Screenshots of each end are kept in
// TILE_WEB_ARTEFACTS (default build/web/artefacts).
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { resolve } from "node:path";
import { mkdirSync } from "node:fs";

import {
  PHONE,
  RATIO,
  REPO,
  answerConsentForm,
  describeScene,
  frames,
  openPage as open,
  startBrowser,
  stopBrowser,
} from "./harness.mjs";

const ARTEFACTS = process.env.TILE_WEB_ARTEFACTS || resolve(REPO, "build/web/artefacts");
// Frames to wait for one state change (the entrance, a flight, the end of the level).
const FRAME_LIMIT = 600;

let session;
let browser;

before(async () => {
  mkdirSync(ARTEFACTS, { recursive: true });
  session = await startBrowser();
  browser = session.browser;
});

after(async () => {
  await stopBrowser(session);
});

const openPage = (context, query) => open(session, context, query);

// The board's published fields and its tiles (with their screen rectangles), from one
// scene description; board is null until the level screen has built its board.
async function readBoard(page) {
  const scene = await describeScene(page);
  let board = null;
  const tiles = [];
  for (const object of scene.objects) {
    const fields = object.fields || {};
    if (fields.GameLevelManager) board = fields.GameLevelManager;
    if (fields.ItemTile) tiles.push({ path: object.path, rect: object.rect, ...fields.ItemTile });
  }
  return { scene, board, tiles };
}

async function waitForBoard(page, check, what) {
  let state;
  for (let i = 0; i < FRAME_LIMIT; ++i) {
    state = await readBoard(page);
    if (state.board && check(state)) return state;
    await frames(page, 1);
  }
  assert.fail(`${what} never happened; board: ${JSON.stringify(state.board)}`);
}

// How many times each picture is in the bar (flying tiles have their place already).
function barCounts(board) {
  const counts = new Map();
  for (const picture of board.bar) if (picture) counts.set(picture, (counts.get(picture) || 0) + 1);
  return counts;
}

// Good play: a free tile whose picture is in the bar twice, then once, then any.
function winningChoice(free, board) {
  const counts = barCounts(board);
  for (const wanted of [2, 1]) {
    const tile = free.find((t) => counts.get(t.picture) === wanted);
    if (tile) return tile;
  }
  return free[0];
}

// Bad play: a picture not in the bar, else one that is there once; never a third.
function losingChoice(free, board) {
  const counts = barCounts(board);
  return free.find((t) => !counts.has(t.picture)) || free.find((t) => counts.get(t.picture) === 1);
}

// Taps free tiles chosen by `choose` until the game leaves PLAYING; returns the taps made.
async function playOut(page, choose) {
  let taps = 0;
  for (;;) {
    const { board, tiles } = await readBoard(page);
    if (board.gameState !== "PLAYING") return taps;
    const free = tiles.filter((t) => t.free && t.rect);
    const barFull = board.bar.filter((p) => p).length >= 7;
    const tile = free.length && !barFull ? choose(free, board) : null;
    if (!tile) {
      // Nothing to tap now (or a full bar): the last flights land and the end is on its way.
      await frames(page, 2);
      continue;
    }
    const [x, y, width, height] = tile.rect.map((v) => v / RATIO);
    await page.touchscreen.tap(x + width / 2, y + height / 2);
    ++taps;
    assert.ok(taps <= 200, "the level did not end after 200 taps");
    // The tapped tile leaves the board before the next choice is made.
    await waitForBoard(
      page,
      ({ tiles: now }) => !now.some((t) => t.path === tile.path && t.state === "FLOOR"),
      `tile ${tile.path} leaving the board after a tap`,
    );
  }
}

describe("the level screen in the browser", () => {
  test("a seeded level played by matching pictures is won and unlocks the next", async () => {
    const context = await browser.newContext(PHONE);
    try {
      const { page, problems, lines } = await openPage(context, "?level=3&seed=11");
      const start = await waitForBoard(page, ({ board }) => board.gameState === "PLAYING", "play starting");
      await answerConsentForm(page, true);
      // The level screen draws from the start package alone: nothing it reads is pending.
      assert.ok(!lines.some((l) => l.includes("still downloading")), lines.join("\n"));
      assert.equal(start.scene.scene, "Play");
      assert.deepEqual(start.scene.screen, [810, 1440]);
      assert.ok(start.board.tilesOnBoard > 0);
      await page.screenshot({ path: resolve(ARTEFACTS, "play-win-start.png") });

      const taps = await playOut(page, winningChoice);
      const end = await waitForBoard(page, ({ board }) => board.gameState !== "PLAYING", "the end");
      await page.screenshot({ path: resolve(ARTEFACTS, "play-win-end.png") });
      assert.equal(end.board.gameState, "WIN");
      assert.equal(taps, start.board.tilesOnBoard, "every tile tapped once");
      assert.equal(end.board.tilesOnBoard, 0);
      // The win unlocked level 4 in the browser's store.
      assert.equal(await page.evaluate(() => localStorage.getItem("tile-orchard/CURR_LEVEL")), "i:4");
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("a level played by never matching fills the bar and is lost", async () => {
    const context = await browser.newContext(PHONE);
    try {
      const { page, problems } = await openPage(context, "?level=6&seed=5");
      await waitForBoard(page, ({ board }) => board.gameState === "PLAYING", "play starting");
      await answerConsentForm(page, false);
      const taps = await playOut(page, losingChoice);
      const end = await waitForBoard(page, ({ board }) => board.gameState !== "PLAYING", "the end");
      await page.screenshot({ path: resolve(ARTEFACTS, "play-lose-end.png") });
      assert.equal(end.board.gameState, "LOSE");
      assert.equal(taps, 7, "the seventh tile fills the bar");
      assert.equal(end.board.bar.filter((p) => p).length, 7);
      assert.ok(
        [...barCounts(end.board).values()].every((n) => n < 3),
        `no triple in the full bar: ${end.board.bar}`,
      );
      // A loss unlocks nothing.
      assert.equal(await page.evaluate(() => localStorage.getItem("tile-orchard/CURR_LEVEL")), null);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("a stored level past the last one plays the last level once its file is in", async () => {
    const context = await browser.newContext(PHONE);
    try {
      // A win of level 1000 stores 1001; the level screen clamps it to 1000, which comes with
      // a later package. The screen waits for level 1000's file, not for a level 1001 that never comes.
      await context.addInitScript(() => localStorage.setItem("tile-orchard/CURR_LEVEL", "i:1001"));
      const { page, problems, lines } = await openPage(context, "?scene=Play&seed=3");
      const start = await waitForBoard(page, ({ board }) => board.gameState === "PLAYING", "play starting");
      assert.ok(lines.some((l) => l.includes("level 1000 is still downloading")), lines.join("\n"));
      assert.ok(!lines.some((l) => l.includes("cannot be read")), lines.join("\n"));
      assert.ok(JSON.stringify(start.scene).includes("Level: 1000"), "the caption reads \"Level: 1000\"");
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("a later level's file is fetched on its own and ready comes with its board", async () => {
    const context = await browser.newContext(PHONE);
    try {
      const { page, problems, lines } = await openPage(context, "?level=40&seed=3");
      // "ready" came on a frame that shows the board, before any later package was in.
      const ready = await readBoard(page);
      assert.ok(ready.board && ready.board.tilesOnBoard > 0, "the board is there at ready");
      const readyAt = lines.indexOf("log: ready");
      const fetched = lines.findIndex((l) => l.includes("Web: NewLevel/Level40.tmj is in"));
      assert.ok(fetched >= 0 && fetched < readyAt, lines.join("\n"));
      assert.ok(!lines.slice(0, readyAt).some((l) => l.includes(" is loaded")), "no package before ready");
      assert.ok(lines.some((l) => l.includes("level 40 is still downloading")), lines.join("\n"));
      const start = await waitForBoard(page, ({ board }) => board.gameState === "PLAYING", "play starting");
      assert.ok(start.board.tilesOnBoard > 0);
      // The level screen's caption names the level asked for.
      assert.ok(JSON.stringify(start.scene).includes("Level: 40"), "the caption reads \"Level: 40\"");
      assert.ok(!lines.some((l) => l.startsWith("warning:")), lines.join("\n"));
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});
