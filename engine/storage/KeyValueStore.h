// The persistent key-value store: text keys mapped to an integer or a text, the one place
// where everything that must outlive the app is kept (coins, levels reached, switches).
//
// Backends: MemoryStore (tests, and the fallback when nothing else works), SqliteStore (the
// desktop: one SQLite file in the user's data folder) and the browser's store (localStorage),
// which lives with the web platform code. The interface names no file, path or transaction,
// so a backend may keep its values anywhere; Storage (Storage.h) is the access point the game
// reads through.
//
// Durability rule. A write is kept for good when SetInt, SetString or DeleteKey returns:
// a backend that can save commits the write before returning, so a crash or a kill right
// after the call never loses it. Save() is therefore a no-op where every write is already
// durable; callers still say it after their writes, and a backend whose last writes failed
// (a full disk, a file locked by another program) retries them there. A failed write is
// logged in one line and its value stays in memory, so the running game keeps seeing what
// it wrote, and nothing is lost for the rest of the run.
//
// Type rule. Each key holds one value that is either an integer or a text; the last write
// decides which. GetInt of a key that holds a text returns the caller's default, and so
// does GetString of a key that holds an integer: a text is never parsed as a number and a
// number is never formatted as a text. HasKey is true for either kind; DeleteKey removes
// either.
//
// Texts. Keys and values are byte strings stored exactly as given: quotes, punctuation and
// any UTF-8 are kept. Keep them free of NUL characters; the browser's store cannot hold them.
// The empty key is an ordinary key.
//
// Moved-aside rule. A store that was read and found damaged (not a store at all, malformed,
// another program's or another schema) is never deleted and never written over: it is
// renamed with a time stamp beside its old place (for a file,
// "progress.db.damaged-20261223-031500", with its companion files renamed the same way), one line
// in the developer log says where it went, and a fresh store starts from the defaults; only when
// every entry of the damaged store still reads whole (the damage lies elsewhere) does the fresh
// store start with those entries instead, so the player keeps what was earned. The old data stays
// there for whoever wants to recover it. A store that cannot be opened at all (busy with another
// running copy of the game, a path too long, no permission, a folder that cannot be searched, an
// I/O error) is not damage and is not moved: the run keeps its values in memory and says so in the
// log. A sound store that can be read but not written is read, and the run plays with what it holds
// without saving, after one log line that says so.
//
// Shared stores. Where other running copies share the store while it is open (the browser's
// tabs of one page share localStorage), the store takes in their writes as they happen, so
// its reads give the latest value, and tells its external-change listener the key. The
// desktop store is never shared: its data folder is locked by one running copy
// (DataDirLock.h).
//
// Batches. SetAll stores several values as one write: a backend that can save keeps all of
// them or none of them (the desktop commits them in one transaction), so a kill in the middle
// never leaves half of a change that belongs together (an imported progress); the browser's
// store keeps a journal of the batch until its last value is written. The default below (the
// memory store's) writes them in one open batch (next paragraph).
//
// Open batches. Writes made between BeginBatch() and EndBatch() are kept together: a kill or
// a crash at any moment leaves the store with all of them or with none, so a price and what
// it buys are never stored apart. Reads inside a batch already give its writes. Batches nest: only
// the outermost EndBatch() commits, and the writes are durable when it returns. A backend that
// cannot commit them (a full disk) keeps them in memory and retries them on Save(), as for a
// single failed write. StoreBatch (Storage.h) opens and ends one around a scope.
//
// Threads: every store is used from the engine's main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Function.h"

namespace engine {

// What a key holds: an integer or a text (see the type rule above).
using StoreValue = std::variant<int, std::string>;

// One write of a batch: `key` gets `value`.
struct StoreWrite {
    std::string key;
    StoreValue value;
};

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    // The integer under `key`, or `defaultValue` when the key is absent or holds a text.
    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    // Stores an integer under `key` (replacing a text there); durable when it returns.
    virtual void SetInt(std::string_view key, int value) = 0;
    // The text under `key`, or `defaultValue` when the key is absent or holds an integer.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    // Stores a text under `key` (replacing an integer there); durable when it returns.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // Whether `key` holds a value of either kind.
    virtual bool HasKey(std::string_view key) const = 0;
    // Removes `key` and its value, if any; durable when it returns.
    virtual void DeleteKey(std::string_view key) = 0;
    // Makes every earlier write durable, retrying those that failed; true when none is left
    // unsaved (always true for a backend whose writes are durable at once).
    virtual bool Save() = 0;
    // Stores every write of `writes`, in order, as one (see Batches above); durable when it
    // returns. The default writes them with SetInt / SetString inside one batch.
    virtual void SetAll(const std::vector<StoreWrite>& writes);

    // Starts a batch (see the file comment); every BeginBatch() is matched by an EndBatch().
    void BeginBatch() {
        if (batchDepth++ == 0) OnBatchBegin();
    }
    // Ends a batch; the outermost one commits its writes before it returns.
    void EndBatch() {
        if (batchDepth == 0) return;
        if (--batchDepth == 0) OnBatchEnd();
    }
    // Whether a batch is open.
    bool InBatch() const { return batchDepth > 0; }

    // Called with a key after another running copy changed it; reads already give the new
    // value (or the default, for a removed key) when it runs. Replaces the previous listener.
    void SetOnExternalChange(engine::Function<void(std::string_view key)> listener) {
        onExternalChange = std::move(listener);
    }

  protected:
    // The outermost batch begins / ends: a backend that saves defers its writes in between
    // and commits them together at the end.
    virtual void OnBatchBegin() {}
    virtual void OnBatchEnd() {}

    void RaiseExternalChange(std::string_view key) const {
        if (onExternalChange) onExternalChange(key);
    }

  private:
    engine::Function<void(std::string_view key)> onExternalChange;
    int batchDepth = 0;
};

}  // namespace engine
