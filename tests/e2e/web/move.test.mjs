// Moving progress between the page and the desktop program through the real programs, by touch
// on a phone-sized page:
//   page -> desktop  Settings -> "Move progress" -> "Copy my code" puts the code on the browser's
//                    clipboard; the desktop program imports it (--import-progress) into a fresh
//                    data folder and its own export is the same code: the same progress;
//   desktop -> page  the desktop's export opens the page as a link ".../#progress=CODE" on a
//                    page with progress of its own; the page offers the import, the player
//                    confirms, and localStorage holds the merged progress (levels and stars never
//                    lower; coins, boosters, chest from the code); the code leaves the address;
//   refusals         where the clipboard says no, the code shows in the page's own field; a code
//                    pasted into the page's field that is no good is refused and changes nothing.
// The desktop program is TILE_DESKTOP_BIN (default build/dev/bin/tile-orchard, built by the dev
// suite before the browser tests run); without it the round trips are skipped.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

import {
  PHONE,
  REPO,
  answerConsentForm,
  goAndWaitReady,
  openPage as open,
  startBrowser,
  stopBrowser,
  tapPath,
  waitForScene,
} from "./harness.mjs";

const DESKTOP = process.env.TILE_DESKTOP_BIN || resolve(REPO, "build/dev/bin/tile-orchard");
const PREFIX = "tile-orchard/";
const MOVE = "Canvas/MoveProgressPopup";
const SETTINGS = "Canvas/SettingPopup";

let session;
let scratch;

before(async () => {
  session = await startBrowser();
  scratch = mkdtempSync(join(tmpdir(), "tile-move-"));
});

after(async () => {
  await stopBrowser(session);
  rmSync(scratch, { recursive: true, force: true });
});

const find = (scene, path) => scene.objects.find((o) => o.path === path && o.active !== false);
const move = (scene) => find(scene, MOVE)?.fields?.MoveProgressPopup;
const menuStands = (s) => s.scene === "Menu" && find(s, "MenuManager")?.fields?.MenuManager?.entranceFinished;

// The desktop program on `data`; returns what it printed.
function desktop(data, ...args) {
  return execFileSync(DESKTOP, ["--data-dir", data, ...args], {
    env: { ...process.env, SDL_VIDEODRIVER: "offscreen" },
    encoding: "utf8",
  });
}

// The page's store, as the game keeps it in localStorage ("i:42", "s:text").
async function pageStore(page) {
  return page.evaluate((prefix) => {
    const entries = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (key.startsWith(prefix)) entries[key.slice(prefix.length)] = localStorage.getItem(key);
    }
    return entries;
  }, PREFIX);
}

// A first visit with the consent answered and `progress` put in the page's store, reloaded so
// the game reads it; resolves on the standing menu.
async function visitWith(context, progress) {
  const opened = await open(session, context, "?ads=none&seed=3");
  await answerConsentForm(opened.page, true);
  await opened.page.evaluate(({ prefix, entries }) => {
    for (const [key, value] of Object.entries(entries)) localStorage.setItem(prefix + key, value);
  }, { prefix: PREFIX, entries: progress });
  await goAndWaitReady(opened.page, null, true);
  await waitForScene(opened.page, menuStands, "the menu");
  return opened;
}

async function openMovePopup(page) {
  await tapPath(page, "Canvas/BtnSetting");
  await waitForScene(page, (s) => find(s, SETTINGS)?.fields?.SettingPopup?.state === "open", "settings");
  await tapPath(page, `${SETTINGS}/popup/Content/BtnMoveProgress`);
  return waitForScene(page, (s) => move(s)?.state === "open", "the move popup");
}

const PAGE_PLAYER = {
  CURR_LEVEL: "i:31",
  levelStar: 's:["1_3","2_2","30_1"]',
  coin: "i:777",
  UNDO: "i:2",
  SUGGEST: "i:5",
  SHUFFLE: "i:6",
  chest_countStar: "i:4",
  tut_1: "i:1",
  tut_2: "i:1",
  music: "i:0",
};

describe("moving progress between the page and the desktop", () => {
  test("page to desktop and desktop to page, through the real programs", { skip: !existsSync(DESKTOP) && `no ${DESKTOP}` }, async () => {
    // The page: its code copied by touch.
    const phone = await session.browser.newContext(PHONE);
    const origin = session.server.url.replace(/\/$/, "");
    await phone.grantPermissions(["clipboard-read", "clipboard-write"], { origin });
    let pageCode;
    try {
      const { page, problems } = await visitWith(phone, PAGE_PLAYER);
      await openMovePopup(page);
      await tapPath(page, `${MOVE}/popup/Content/Code/BtnCopy`);
      const scene = await waitForScene(page, (s) => move(s).status.startsWith("Copied"), "the copy");
      pageCode = move(scene).code;
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), pageCode);
      assert.deepEqual(problems, []);
    } finally {
      await phone.close();
    }

    // The desktop: the code imported into a fresh folder; its export is the very same code.
    const folder = join(scratch, "desktop");
    writeFileSync(join(scratch, "from-page.txt"), pageCode);
    const said = desktop(folder, "--import-progress", join(scratch, "from-page.txt"));
    assert.match(said, /Level: 1 to 31/);
    assert.equal(desktop(folder, "--export-progress", "-").trim(), pageCode);

    // The desktop's store moves on to a second phone that has progress of its own: level 40
    // reached there, level 2 with three stars, a tutorial the first one never finished.
    const desktopCode = desktop(folder, "--export-progress", "-").trim();
    const second = await session.browser.newContext(PHONE);
    try {
      const { page, problems } = await visitWith(second, {
        CURR_LEVEL: "i:40",
        levelStar: 's:["2_3","39_2"]',
        coin: "i:5",
        tut_3: "i:1",
      });
      await goAndWaitReady(page, `${session.server.url}index.html?ads=none&seed=4#progress=${desktopCode}`);
      let scene = await waitForScene(page, (s) => move(s)?.state === "open" && move(s).stateMove === "CONFIRM", "the link's offer");
      assert.deepEqual(move(scene).changes, ["Level: 40, as now", "Stars: 5 to 9 (2 levels better)", "Coins: 5 to 777"]);
      assert.equal(await page.evaluate(() => location.hash), "", "the code leaves the address");
      await tapPath(page, `${MOVE}/popup/Content/Confirm/BtnConfirm`);
      scene = await waitForScene(page, (s) => move(s).imported === true, "the import");
      const stored = await pageStore(page);
      assert.equal(stored.CURR_LEVEL, "i:40");
      assert.equal(stored.levelStar, 's:["2_3","39_2","1_3","30_1"]');
      for (const key of ["coin", "UNDO", "SUGGEST", "SHUFFLE", "chest_countStar", "tut_1", "tut_2", "music"])
        assert.equal(stored[key], PAGE_PLAYER[key], key);
      assert.equal(stored.tut_3, "i:1", "a tutorial done here stays done");
      // Closing starts the menu again with the moved progress.
      await tapPath(page, `${MOVE}/popup/BtnClose`);
      scene = await waitForScene(page, (s) => menuStands(s) && find(s, "MenuManager").fields.MenuManager.coins === 777, "the menu again");
      assert.equal(find(scene, "MenuManager").fields.MenuManager.level, 40);
      assert.deepEqual(problems, []);
    } finally {
      await second.close();
    }
  });

  test("a refused clipboard shows the code in the page's field; a bad pasted code changes nothing", async () => {
    const phone = await session.browser.newContext(PHONE);
    await phone.addInitScript(() => {
      if (navigator.clipboard)
        navigator.clipboard.writeText = () => Promise.reject(new DOMException("denied", "NotAllowedError"));
    });
    try {
      const { page, problems } = await visitWith(phone, PAGE_PLAYER);
      let scene = await openMovePopup(page);
      const code = move(scene).code;
      await tapPath(page, `${MOVE}/popup/Content/Code/BtnCopy`);
      await page.waitForSelector("#text-field textarea[readonly]");
      assert.equal(await page.inputValue("#text-field-text"), code);
      scene = await waitForScene(page, (s) => move(s).status.includes("by hand"), "the refusal");
      const done = await page.locator("#text-field-done").boundingBox();
      assert.ok(done.height >= 48 && done.width >= 48, `the field's button is big enough (${done.width}x${done.height})`);
      await page.tap("#text-field-done");
      assert.equal(await page.locator("#text-field").count(), 0);

      const before = await pageStore(page);
      await tapPath(page, `${MOVE}/popup/Content/Code/BtnEnter`);
      await page.waitForSelector("#text-field textarea:not([readonly])");
      await page.fill("#text-field-text", `${code.slice(0, 12)}`);
      await page.tap("#text-field-ok");
      scene = await waitForScene(page, (s) => move(s).status.includes("mistyped"), "the refusal of a cut code");
      assert.deepEqual(await pageStore(page), before);
      // Cancelling the field says that no code came.
      await tapPath(page, `${MOVE}/popup/Content/Code/BtnEnter`);
      await page.tap("#text-field-cancel");
      await waitForScene(page, (s) => move(s).status.startsWith("No code came"), "the cancel");
      // The whole code pasted: its confirmation (nothing to change: it is this page's own).
      await tapPath(page, `${MOVE}/popup/Content/Code/BtnEnter`);
      await page.fill("#text-field-text", `  ${code.match(/.{1,5}/g).join(" ")}\n`);
      await page.tap("#text-field-ok");
      scene = await waitForScene(page, (s) => move(s).stateMove === "CONFIRM", "the confirmation");
      assert.equal(move(scene).changes[0], "Level: 31, as now");
      assert.deepEqual(problems, []);
    } finally {
      await phone.close();
    }
  });
});
