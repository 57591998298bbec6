#include "engine/platform/web/LocalStorageStore.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"

// --- localStorage through small JavaScript pieces. Every access is guarded: reading the
// property itself throws where the browser refuses storage. ---------------------------------

// JavaScript inside: clang-format would split its operators.
// clang-format off
// Takes a snapshot of the entries whose key starts with `prefix` (the prefix cut off);
// returns how many, or -1 when localStorage cannot be read.
EM_JS(int, tile_store_snapshot, (const char* prefix), {
    var start = UTF8ToString(prefix);
    var entries = [];
    try {
        var storage = window.localStorage;
        for (var i = 0; i < storage.length; ++i) {
            var key = storage.key(i);
            if (key !== null && key.indexOf(start) === 0)
                entries.push([ key.substring(start.length), storage.getItem(key) || "" ]);
        }
    } catch (error) {
        Module["tileStoreSnapshot"] = [];
        return -1;
    }
    Module["tileStoreSnapshot"] = entries;
    return entries.length;
});

// UTF-8 length of part `part` (0 key, 1 value) of snapshot entry `index`.
EM_JS(int, tile_store_snapshot_length, (int index, int part),
      { return lengthBytesUTF8(Module["tileStoreSnapshot"][index][part]); });

// Copies that part into `out` (`size` bytes with the terminating zero).
EM_JS(void, tile_store_snapshot_copy, (int index, int part, char* out, int size),
      { stringToUTF8(Module["tileStoreSnapshot"][index][part], out, size); });

EM_JS(void, tile_store_snapshot_drop, (), { delete Module["tileStoreSnapshot"]; });

// Stores `value` under `key`; 1 when stored, 0 when the browser refused (quota, no storage).
EM_JS(int, tile_store_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (error) {
        return 0;
    }
});

// Removes `key`; 1 when done, 0 when the browser refused.
EM_JS(int, tile_store_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
        return 1;
    } catch (error) {
        return 0;
    }
});

// The stored text under `key` (the caller frees it), or 0 when absent or unreadable.
EM_JS(char*, tile_store_get, (const char* key), {
    var value = null;
    try { value = window.localStorage.getItem(UTF8ToString(key)); } catch (error) {}
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
});

// Asks once that the site's data be kept under storage pressure; the answer only goes to
// the console, since the store works the same either way.
EM_JS(void, tile_store_ask_persist, (), {
    if (typeof navigator === "undefined" || !navigator.storage || !navigator.storage.persist)
        return;
    navigator.storage.persisted()
        .then(function(already) { return already || navigator.storage.persist(); })
        .then(function(granted) {
            console.log("storage: persistent " + (granted ? "granted" : "not granted"));
        })
        .catch(function(){});
});

// Listens for the `storage` event, which the browser sends to every other tab of the page
// when one tab writes localStorage. Each change of a key under `prefix` is queued (key with
// the prefix cut off, and the new stored form, or null for a removal) and the store is told
// to take the queue in at once.
EM_JS(void, tile_store_follow_other_tabs, (const char* prefix), {
    var start = UTF8ToString(prefix);
    Module["tileStoreChanges"] = [];
    if (typeof window === "undefined" || !window.addEventListener) return;
    if (Module["tileStoreListener"]) window.removeEventListener("storage", Module["tileStoreListener"]);
    Module["tileStoreListener"] = function(event) {
        // A key of null means the other tab cleared the whole of localStorage.
        if (event.key !== null && event.key.indexOf(start) !== 0) return;
        Module["tileStoreChanges"].push([ event.key === null ? null : event.key.substring(start.length),
                                          event.newValue ]);
        Module["_tile_store_take_changes"]();
    };
    window.addEventListener("storage", Module["tileStoreListener"]);
});

// The queued changes as a snapshot (see tile_store_snapshot); returns how many. A removal has
// the value null, which the snapshot gives as a missing entry 2 = 0.
EM_JS(int, tile_store_changes_snapshot, (), {
    var changes = Module["tileStoreChanges"] || [];
    Module["tileStoreChanges"] = [];
    Module["tileStoreSnapshot"] = changes.map(function(c) {
        return [ c[0] === null ? "" : c[0], c[1] === null ? "" : c[1], c[0] === null, c[1] === null ];
    });
    return changes.length;
});

// Whether part `part` (2: the whole storage was cleared, 3: the key was removed) is set.
EM_JS(int, tile_store_snapshot_flag, (int index, int part),
      { return Module["tileStoreSnapshot"][index][part] ? 1 : 0; });

// clang-format on

namespace engine {

namespace {

// A batch's journal: for each write, "<bytes>:<key><bytes>:<stored form>".
std::string EncodeBatch(const std::vector<StoreWrite>& writes) {
    std::string text;
    for (const StoreWrite& write : writes) {
        const std::string stored = LocalStorageStore::Encode(write.value);
        text += Str(write.key.size(), ":", write.key, stored.size(), ":", stored);
    }
    return text;
}

// The writes of a journal; nothing when it is not one EncodeBatch wrote.
std::optional<std::vector<StoreWrite>> DecodeBatch(std::string_view text) {
    std::vector<StoreWrite> writes;
    auto part = [&text](std::string& out) {
        const size_t colon = text.find(':');
        size_t size = 0;
        auto [end, code] =
            std::from_chars(text.data(), text.data() + std::min(colon, text.size()), size);
        if (colon == std::string_view::npos || code != std::errc() || end != text.data() + colon ||
            text.size() - colon - 1 < size)
            return false;
        out = std::string(text.substr(colon + 1, size));
        text.remove_prefix(colon + 1 + size);
        return true;
    };
    while (!text.empty()) {
        std::string key, stored;
        if (!part(key) || !part(stored)) return std::nullopt;
        std::optional<MemoryStore::Value> value = LocalStorageStore::Decode(stored, nullptr);
        if (!value) return std::nullopt;
        writes.push_back({std::move(key), std::move(*value)});
    }
    return writes;
}

std::string SnapshotPart(int index, int part) {
    int length = tile_store_snapshot_length(index, part);
    std::string text(size_t(length) + 1, '\0');
    tile_store_snapshot_copy(index, part, text.data(), length + 1);
    text.resize(size_t(length));
    return text;
}

}  // namespace

std::string LocalStorageStore::Encode(const MemoryStore::Value& value) {
    if (const int* number = std::get_if<int>(&value)) return Str("i:", *number);
    return "s:" + std::get<std::string>(value);
}

std::optional<MemoryStore::Value> LocalStorageStore::Decode(std::string_view stored,
                                                            std::string* error) {
    auto fail = [&](std::string reason) -> std::optional<MemoryStore::Value> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    if (stored.size() < 2 || stored[1] != ':') return fail("no kind tag");
    std::string_view body = stored.substr(2);
    switch (stored[0]) {
        case 's':
            return MemoryStore::Value(std::string(body));
        case 'i': {
            int number = 0;
            auto [end, code] = std::from_chars(body.data(), body.data() + body.size(), number);
            if (body.empty() || code != std::errc() || end != body.data() + body.size())
                return fail("not a whole number that fits an int");
            return MemoryStore::Value(number);
        }
        default:
            return fail(Str("unknown kind tag '", stored[0], "'"));
    }
}

std::unique_ptr<LocalStorageStore> LocalStorageStore::Open(std::string prefix) {
    std::unique_ptr<LocalStorageStore> store(new LocalStorageStore(std::move(prefix)));
    int count = tile_store_snapshot(store->prefix.c_str());
    if (count < 0) {
        LogWarning(
            "storage: this browser refuses localStorage; progress is kept for this visit only");
    }
    int skipped = 0;
    for (int i = 0; i < count; ++i) {
        std::string key = SnapshotPart(i, 0);
        if (key == BATCH_KEY) continue;  // a batch's journal, finished below
        std::string stored = SnapshotPart(i, 1);
        std::string error;
        std::optional<MemoryStore::Value> value = Decode(stored, &error);
        if (!value) {
            // Left in place for whoever wants to look at it; the game's defaults serve.
            LogWarning(Str("storage: entry '", store->prefix, key, "' cannot be read (", error,
                           "); skipped"));
            ++skipped;
            continue;
        }
        store->cache.Put(key, std::move(*value));
    }
    tile_store_snapshot_drop();
    if (count >= 0)
        Log(Str("storage: ", store->cache.Size(), " entries read from localStorage",
                skipped ? Str(", ", skipped, " skipped") : std::string()));
    store->FinishInterruptedBatch();
    tile_store_ask_persist();
    following = store.get();
    tile_store_follow_other_tabs(store->prefix.c_str());
    return store;
}

LocalStorageStore::~LocalStorageStore() {
    if (following == this) following = nullptr;
}

void LocalStorageStore::TakeChangesOfFollowingStore() {
    if (following) following->TakeOtherTabsChanges();
}

void LocalStorageStore::TakeOtherTabsChanges() {
    const int count = tile_store_changes_snapshot();
    std::vector<std::string> changed;
    for (int i = 0; i < count; ++i) {
        if (tile_store_snapshot_flag(i, 2)) {
            // Another tab cleared the site's data: what this tab holds is all that is left of
            // the progress, so it is written back rather than forgotten.
            LogWarning("storage: another tab cleared localStorage; writing this tab's values back");
            for (const auto& entry : cache.Entries()) Write(entry.first);
            continue;
        }
        std::string key = SnapshotPart(i, 0);
        if (key == BATCH_KEY) continue;  // the journal of the other tab's batch
        std::optional<MemoryStore::Value> value;
        if (!tile_store_snapshot_flag(i, 3)) {
            std::string error;
            value = Decode(SnapshotPart(i, 1), &error);
            if (!value) {
                LogWarning(Str("storage: another tab wrote '", prefix, key,
                               "' in a form that cannot be read (", error, "); ignored"));
                continue;
            }
        }
        if (value)
            cache.Put(key, std::move(*value));
        else
            cache.DeleteKey(key);
        // The other tab's write reached localStorage; this tab's failed one is outdated.
        if (auto it = unsaved.find(key); it != unsaved.end()) unsaved.erase(it);
        changed.push_back(std::move(key));
    }
    tile_store_snapshot_drop();
    for (const std::string& key : changed) RaiseExternalChange(key);
}

int LocalStorageStore::GetInt(std::string_view key, int defaultValue) const {
    return cache.GetInt(key, defaultValue);
}

void LocalStorageStore::SetInt(std::string_view key, int value) {
    cache.SetInt(key, value);
    Write(key);
}

std::string LocalStorageStore::GetString(std::string_view key,
                                         std::string_view defaultValue) const {
    return cache.GetString(key, defaultValue);
}

void LocalStorageStore::SetString(std::string_view key, std::string_view value) {
    cache.SetString(key, value);
    Write(key);
}

bool LocalStorageStore::HasKey(std::string_view key) const {
    return cache.HasKey(key);
}

void LocalStorageStore::DeleteKey(std::string_view key) {
    cache.DeleteKey(key);
    Write(key);
}

void LocalStorageStore::Write(std::string_view key) {
    if (InBatch()) {
        batched.emplace(key);
        return;
    }
    std::string stored = prefix + std::string(key);
    std::optional<MemoryStore::Value> value = cache.Find(key);
    bool done = value ? tile_store_set(stored.c_str(), Encode(*value).c_str()) != 0
                      : tile_store_remove(stored.c_str()) != 0;
    auto it = unsaved.find(key);
    if (done) {
        if (it != unsaved.end()) unsaved.erase(it);
        return;
    }
    // One line per key until it is saved again; the value stays in the cache meanwhile.
    if (it == unsaved.end()) {
        LogWarning(Str("storage: localStorage refused '", stored,
                       "' (full or switched off); kept in memory, retried on Save()"));
        unsaved.emplace(key);
    }
}

std::string LocalStorageStore::BatchKey() const {
    return prefix + BATCH_KEY;
}

void LocalStorageStore::OnBatchEnd() {
    std::set<std::string, std::less<>> keys;
    keys.swap(batched);
    std::vector<StoreWrite> writes;
    std::vector<std::string> removed;
    for (const std::string& key : keys) {
        if (std::optional<MemoryStore::Value> value = cache.Find(key))
            writes.push_back({key, std::move(*value)});
        else
            removed.push_back(key);
    }
    if (writes.size() > 1)
        SetAll(writes);
    else
        for (const StoreWrite& write : writes) Write(write.key);
    for (const std::string& key : removed) Write(key);
}

void LocalStorageStore::SetAll(const std::vector<StoreWrite>& writes) {
    if (writes.empty()) return;
    // Inside an open batch the values join it.
    if (InBatch()) {
        KeyValueStore::SetAll(writes);
        return;
    }
    // The journal goes first: a page closed before the last value is written finds it at its
    // next start and writes the batch again, so it is kept whole.
    const bool journaled = tile_store_set(BatchKey().c_str(), EncodeBatch(writes).c_str()) != 0;
    for (const StoreWrite& write : writes) cache.Put(write.key, write.value);
    bool allWritten = true;
    for (const StoreWrite& write : writes) {
        Write(write.key);
        allWritten = allWritten && !unsaved.contains(write.key);
    }
    if (journaled && allWritten) tile_store_remove(BatchKey().c_str());
}

void LocalStorageStore::FinishInterruptedBatch() {
    char* held = tile_store_get(BatchKey().c_str());
    if (!held) return;
    const std::string text(held);
    std::free(held);
    std::optional<std::vector<StoreWrite>> writes = DecodeBatch(text);
    if (!writes) {
        LogWarning(Str("storage: the journal '", BatchKey(), "' cannot be read; dropped"));
    } else {
        Log(Str("storage: finishing a batch of ", writes->size(),
                " values that the last visit left half written"));
        for (const StoreWrite& write : *writes) {
            cache.Put(write.key, write.value);
            Write(write.key);
        }
    }
    tile_store_remove(BatchKey().c_str());
}

bool LocalStorageStore::Save() {
    if (InBatch()) return unsaved.empty();
    std::vector<std::string> pending(unsaved.begin(), unsaved.end());
    for (const std::string& key : pending) Write(key);
    return unsaved.empty();
}

}  // namespace engine

extern "C" {
// Called by the `storage` listener when another tab has changed the game's entries.
EMSCRIPTEN_KEEPALIVE void tile_store_take_changes() {
    engine::LocalStorageStore::TakeChangesOfFollowingStore();
}
}
