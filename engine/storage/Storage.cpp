#include "engine/storage/Storage.h"

#include "engine/core/Log.h"
#include "engine/storage/MemoryStore.h"

namespace engine {

namespace {
std::unique_ptr<KeyValueStore> installed;
// The fallback lives apart from `installed` so that HasInstalled() can tell the two apart.
std::unique_ptr<KeyValueStore> fallback;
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
    // Values written to the fallback were never meant to last; a later fallback starts empty.
    fallback.reset();
}

bool Storage::HasInstalled() {
    return installed != nullptr;
}

}  // namespace engine
