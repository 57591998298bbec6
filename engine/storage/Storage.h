// The process-wide store the game reads and writes through. The program installs its backend
// at start-up (Storage::Use(SqliteStore::Open(...)) on the desktop); until then, or when none
// is installed, a memory store is used and the log says once that nothing will be saved.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Function.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

class Storage {
  public:
    // The installed store, or a memory store (created on first need, with one log line).
    // The reference stays valid until the next Use(); ask for it again after that.
    static KeyValueStore& Current();
    // Installs `store` as the current one (destroying the previous); null uninstalls it.
    static void Use(std::unique_ptr<KeyValueStore> store);
    // Whether a store was installed by Use() (false while the fallback memory store serves).
    static bool HasInstalled();
    // The listener told of every key another running copy changes in the current store (see
    // KeyValueStore.h); it stays set across Use(). Null removes it.
    static void SetOnExternalChange(engine::Function<void(std::string_view key)> listener);
};

// Keeps every write to the current store made while it lives in one batch (KeyValueStore.h):
// all of them are stored, or none. Install no other store while one lives.
class StoreBatch {
  public:
    StoreBatch() : store(&Storage::Current()) { store->BeginBatch(); }
    ~StoreBatch() { store->EndBatch(); }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

  private:
    KeyValueStore* store;
};

}  // namespace engine
