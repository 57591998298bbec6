#include "engine/storage/Storage.h"
#include "engine/core/Function.h"

#include "engine/core/Log.h"
#include "engine/storage/MemoryStore.h"

namespace engine {

void KeyValueStore::SetAll(const std::vector<StoreWrite>& writes) {
    // One batch: a backend that saves keeps all of them or none.
    BeginBatch();
    for (const StoreWrite& write : writes) {
        if (const int* number = std::get_if<int>(&write.value))
            SetInt(write.key, *number);
        else
            SetString(write.key, std::get<std::string>(write.value));
    }
    EndBatch();
}

namespace {
std::unique_ptr<KeyValueStore> installed;
// The fallback lives apart from `installed` so that HasInstalled() can tell the two apart.
std::unique_ptr<KeyValueStore> fallback;
engine::Function<void(std::string_view)> externalChangeListener;

// Forwards to whatever listener is set when the change arrives.
void Follow(KeyValueStore& store) {
    store.SetOnExternalChange([](std::string_view key) {
        if (externalChangeListener) externalChangeListener(key);
    });
}
}  // namespace

KeyValueStore& Storage::Current() {
    if (installed) return *installed;
    if (!fallback) {
        LogWarning("storage: no store installed; using a memory store, nothing will be saved");
        fallback = std::make_unique<MemoryStore>();
    }
    return *fallback;
}

void Storage::Use(std::unique_ptr<KeyValueStore> store) {
    installed = std::move(store);
    if (installed) Follow(*installed);
    // Values written to the fallback were never meant to last; a later fallback starts empty.
    fallback.reset();
}

bool Storage::HasInstalled() {
    return installed != nullptr;
}

void Storage::SetOnExternalChange(engine::Function<void(std::string_view key)> listener) {
    externalChangeListener = std::move(listener);
}

}  // namespace engine
