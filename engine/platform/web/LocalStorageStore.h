// The browser's key-value store: the page's localStorage, read whole at start into a memory
// cache that serves every read; each write goes to localStorage at once, so it is kept when
// the call returns (localStorage is synchronous and survives reloads and restarts).
//
// Each entry is stored under PREFIX + key with a kind tag in front of its value: "i:" and the
// decimal integer, or "s:" and the text as given. An entry whose tag or number cannot be read
// (edited by hand, written by something else) gives one line in the developer log and is
// skipped; it stays in localStorage untouched until the game writes that key again.
//
// When localStorage cannot be used (storage switched off, a private window that refuses it, a
// full quota) the failed write is logged once per key, its value stays in the cache for the
// rest of the run, and Save() tries the unsaved keys again. The store also asks the browser
// once to keep the site's data (navigator.storage.persist()), so it is not evicted when the
// device runs low on space.
//
// Batches (SetAll, the import of a move code). localStorage has no transactions, so a batch
// first writes a journal under PREFIX + BATCH_KEY (every key and its stored form), then the
// values, then removes the journal. A visit that finds the journal at its start (the page was
// closed in between) writes its values again and removes it, so a batch is kept whole. The
// journal's key holds no game entry: reading skips it and the other tabs ignore it. The
// writes of an open batch (BeginBatch / EndBatch, KeyValueStore.h) wait in the cache and go
// the same way when it ends; a key the batch removed is removed after the journal's values
// (a journal holds values only).
//
// Other tabs. Every tab of the page shares localStorage, and the browser tells each of the
// others (the `storage` event) when one writes. The store opened last follows those events:
// it takes each new value of the game's entries into its cache at once and tells its
// external-change listener the key (KeyValueStore.h), so the game can reload or merge what it
// keeps in memory instead of writing its older picture back. A value another tab wrote in a
// form that cannot be read is ignored with a log line; when another tab clears the site's
// data, this tab writes back what it holds.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryStore.h"

namespace engine {

class LocalStorageStore final : public KeyValueStore {
  public:
    // What every localStorage key of the game starts with, so the site's other data is left alone.
    static constexpr const char* PREFIX = "tile-orchard/";
    // The journal of a batch, under the prefix (see Batches above).
    static constexpr const char* BATCH_KEY = ".batch";

    // Reads the entries under `prefix` (see the file comment for damaged ones) and asks once
    // for persistent storage. Never fails: without localStorage it keeps values in memory.
    static std::unique_ptr<LocalStorageStore> Open(std::string prefix = PREFIX);
    ~LocalStorageStore() override;
    LocalStorageStore(const LocalStorageStore&) = delete;
    LocalStorageStore& operator=(const LocalStorageStore&) = delete;

    int GetInt(std::string_view key, int defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    // Writes the keys whose last write failed again; true when none is left unsaved.
    bool Save() override;
    // The journal, then every value, then the journal removed (see Batches above).
    void SetAll(const std::vector<StoreWrite>& writes) override;

    // Number of keys held.
    size_t Size() const { return cache.Size(); }
    // Keys whose last write has not reached localStorage yet.
    const std::set<std::string, std::less<>>& Unsaved() const { return unsaved; }

    // The stored form of a value: "i:42", "s:text".
    static std::string Encode(const MemoryStore::Value& value);
    // The value of a stored form; nothing, with the reason in `error`, when it cannot be read.
    static std::optional<MemoryStore::Value> Decode(std::string_view stored, std::string* error);

    // Takes in the other tabs' changes queued by the `storage` listener (called by it).
    static void TakeChangesOfFollowingStore();

  protected:
    void OnBatchEnd() override;

  private:
    explicit LocalStorageStore(std::string prefix) : prefix(std::move(prefix)) {}
    void TakeOtherTabsChanges();
    // Writes again the batch whose journal a closed page left behind, and removes the journal.
    void FinishInterruptedBatch();
    std::string BatchKey() const;

    // The store that follows the other tabs' writes: the one opened last.
    static inline LocalStorageStore* following = nullptr;
    // Writes (or removes) `key` in localStorage as the cache holds it now; inside an open
    // batch, when it ends.
    void Write(std::string_view key);

    std::string prefix;
    MemoryStore cache;
    std::set<std::string, std::less<>> unsaved;
    // Keys written inside the open batch.
    std::set<std::string, std::less<>> batched;
};

}  // namespace engine
