// The browser's key-value store (engine/platform/web/LocalStorageStore) under Node.js, with an
// in-memory stand-in for localStorage that can be made to refuse writes like a full quota.
// Each run of the check program (StoreCheck.cpp) is one visit of the page.
//
//   node --test tests/e2e/web/      (scripts/web.sh builds build/web/checks/web-store-check.js)
import { beforeEach, describe, test } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { existsSync } from "node:fs";

const REPO = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");
const CHECK = process.env.TILE_WEB_STORE_CHECK || resolve(REPO, "build/web/checks/web-store-check.js");
const PREFIX = "tile-orchard/";

// What the browser offers: string keys and values, an index of keys, and a refusal when full.
class FakeLocalStorage {
  constructor() { this.items = new Map(); }
  get length() { return this.items.size; }
  key(i) { return [...this.items.keys()][i] ?? null; }
  getItem(key) { return this.items.has(key) ? this.items.get(key) : null; }
  setItem(key, value) {
    if (globalThis.storageFull) throw new Error("QuotaExceededError");
    if (globalThis.writesLeft !== undefined && globalThis.writesLeft-- <= 0) return;
    this.items.set(String(key), String(value));
  }
  removeItem(key) {
    if (globalThis.writesLeft !== undefined && globalThis.writesLeft-- <= 0) return;
    this.items.delete(key);
  }
}

let storage;

// Runs one visit; resolves to { result (the printed JSON), log (the developer log lines) }.
async function visit(what) {
  assert.ok(existsSync(CHECK), `no ${CHECK}: run scripts/web.sh`);
  const createStoreCheck = createRequire(import.meta.url)(CHECK);
  const printed = [];
  const log = [];
  await createStoreCheck({ arguments: [what], print: (l) => printed.push(l), printErr: (l) => log.push(l) });
  return { result: JSON.parse(printed.at(-1)), log };
}

describe("localStorage store", () => {
  beforeEach(() => {
    storage = new FakeLocalStorage();
    const listeners = new Set();
    globalThis.window = {
      localStorage: storage,
      addEventListener(type, fn) { if (type === "storage") listeners.add(fn); },
      removeEventListener(type, fn) { listeners.delete(fn); },
    };
    // Another tab of the page writes (null: removes) and the browser tells this one.
    globalThis.otherTab = (key, stored) => {
      if (stored === null) storage.items.delete(key); else storage.items.set(key, stored);
      for (const fn of listeners) fn({ key, newValue: stored });
    };
    globalThis.storageFull = false;
    delete globalThis.writesLeft;
  });

  test("values written in one visit are read in the next, with their kinds", async () => {
    const first = await visit("write");
    assert.deepEqual(first.result, {
      coin: 250, name: 'Ann "the" Gardener ✿', kindAsInt: 5, kindAsText: "(none)", hasGone: false, size: 3,
    });
    // Every write reached localStorage at once, tagged with its kind; the deleted key is gone.
    assert.equal(storage.getItem(PREFIX + "coin"), "i:250");
    assert.equal(storage.getItem(PREFIX + "name"), 's:Ann "the" Gardener ✿');
    assert.equal(storage.getItem(PREFIX + "kind"), "i:5");
    assert.equal(storage.getItem(PREFIX + "gone"), null);

    const second = await visit("read");
    assert.deepEqual(second.result, first.result);
  });

  test("damaged entries are skipped with one line each, kept, and the rest is read", async () => {
    const cases = [
      ["no tag", "250", "no kind tag"],
      ["unknown tag", "x:1", "unknown kind tag 'x'"],
      ["not a number", "i:12x", "not a whole number"],
      ["empty number", "i:", "not a whole number"],
      ["too large", "i:99999999999", "not a whole number"],
    ];
    for (const [name, stored] of cases) storage.setItem(`${PREFIX}bad ${name}`, stored);
    storage.setItem(PREFIX + "coin", "i:-7");
    storage.setItem(PREFIX + "name", "s:");  // an empty text is a text
    storage.setItem("another-site/coin", "i:1");  // not the game's: never read

    const { result, log } = await visit("read");
    assert.equal(result.coin, -7);
    assert.equal(result.name, "");
    assert.equal(result.size, 2);
    for (const [name, stored, reason] of cases) {
      const lines = log.filter((l) => l.includes(`'${PREFIX}bad ${name}'`));
      assert.equal(lines.length, 1, `one line for ${name}`);
      assert.match(lines[0], /^\[warning\] /);
      assert.ok(lines[0].includes(reason), `${lines[0]} names '${reason}'`);
      assert.equal(storage.getItem(`${PREFIX}bad ${name}`), stored, "left in place");
    }
    assert.ok(log.some((l) => l.includes("2 entries read from localStorage, 5 skipped")));
  });

  test("a refused write stays in memory, is logged once and is saved by Save() later", async () => {
    storage.setItem(PREFIX + "coin", "i:10");
    const { result, log } = await visit("full");
    assert.deepEqual(result, {
      unsavedWhileFull: 1, coinWhileFull: 1000, savedWhileFull: false, savedAfter: true, unsavedAfter: 0,
    });
    assert.equal(log.filter((l) => l.includes("localStorage refused 'tile-orchard/coin'")).length, 1);
    assert.equal(storage.getItem(PREFIX + "coin"), "i:1000");
  });

  test("a batch the page left half written is finished whole at the next visit", async () => {
    storage.setItem(PREFIX + "coin", "i:10");
    globalThis.writesLeft = 2;  // the journal and the first value reach storage, then it closes
    await visit("batch");
    delete globalThis.writesLeft;
    assert.equal(storage.getItem(PREFIX + "coin"), "i:640");
    assert.equal(storage.getItem(PREFIX + "name"), null, "the second value never arrived");
    const { result, log } = await visit("read");
    assert.equal(result.coin, 640);
    assert.equal(result.name, "Cy:5:x");
    assert.equal(result.kindAsInt, 7);
    assert.equal(storage.getItem(PREFIX + ".batch"), null, "the journal is gone once finished");
    assert.ok(log.some((l) => l.includes("finishing a batch of 3 values")));
    assert.ok(!log.some((l) => l.includes("cannot be read")));
    // A whole batch leaves no journal behind.
    await visit("batch");
    assert.equal(storage.getItem(PREFIX + ".batch"), null);
  });

  test("another tab's writes reach this tab's reads at once and are reported by key", async () => {
    storage.setItem(PREFIX + "gone", "s:old");
    storage.setItem(PREFIX + "kind", "s:text");
    const { result, log } = await visit("othertab");
    assert.equal(result.coin, 25);
    assert.equal(result.name, "Bo");
    assert.equal(result.hasGone, false);
    // A form that cannot be read is ignored: the old value stays, with one line.
    assert.equal(result.kindAsText, "text");
    assert.deepEqual(result.told, ["coin", "name", "gone"]);
    assert.equal(log.filter((l) => l.includes("another tab wrote 'tile-orchard/kind'")).length, 1);
  });

  test("an open batch killed after any of its writes is read back whole or not at all", async () => {
    const before = { coin: 400, name: "Ann", kindAsInt: 5 };
    const after = { coin: 150, name: "Bo", kindAsInt: 9 };
    const seen = new Set();
    for (let writes = 0; writes <= 5; ++writes) {
      storage.items.clear();
      storage.setItem(PREFIX + "coin", "i:400");
      storage.setItem(PREFIX + "name", "s:Ann");
      storage.setItem(PREFIX + "kind", "i:5");
      globalThis.writesLeft = writes;
      await visit("openbatch");
      globalThis.writesLeft = undefined;
      const { result } = await visit("read");
      const got = { coin: result.coin, name: result.name, kindAsInt: result.kindAsInt };
      const whole = JSON.stringify(got) === JSON.stringify(after);
      assert.ok(whole || JSON.stringify(got) === JSON.stringify(before),
        `killed after ${writes} writes: ${JSON.stringify(got)}`);
      seen.add(whole);
      assert.equal(storage.getItem(PREFIX + ".batch"), null, "the next visit leaves no journal behind");
    }
    assert.deepEqual([...seen].sort(), [false, true], "kills before and after the journal");
  });

  test("without localStorage at all the game runs from memory", async () => {
    globalThis.window = {
      get localStorage() { throw new Error("SecurityError"); },
    };
    const { result, log } = await visit("write");
    assert.equal(result.coin, 250);
    assert.ok(log.some((l) => l.includes("refuses localStorage")));
  });
});
