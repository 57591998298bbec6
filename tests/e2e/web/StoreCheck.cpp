// A small program around the browser's key-value store, run under Node.js by
// store.test.mjs with an in-memory stand-in for localStorage. Each run is one visit of the
// page: argv[1] names what the visit does, and the program prints one JSON line with what
// it saw. The test runs several visits over the same storage.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/web/LocalStorageStore.h"

using engine::LocalStorageStore;

namespace {

nlohmann::json Read(const LocalStorageStore& store) {
    return {
        {"coin", store.GetInt("coin", -1)},      {"name", store.GetString("name", "(none)")},
        {"kindAsInt", store.GetInt("kind", -1)}, {"kindAsText", store.GetString("kind", "(none)")},
        {"hasGone", store.HasKey("gone")},       {"size", store.Size()}};
}

}  // namespace

int main(int argc, char** argv) {
    std::string_view visit = argc > 1 ? argv[1] : "";
    auto store = LocalStorageStore::Open();
    nlohmann::json out;
    if (visit == "write") {
        store->SetInt("coin", 250);
        store->SetString("name", "Ann \"the\" Gardener \xE2\x9C\xBF");
        store->SetString("gone", "soon");
        store->DeleteKey("gone");
        store->SetString("kind", "text");
        store->SetInt("kind", 5);  // the last write decides the kind
        out = Read(*store);
    } else if (visit == "openbatch") {
        // A price and what it bought, written in one open batch.
        store->BeginBatch();
        store->SetInt("coin", 150);
        store->SetString("name", "Bo");
        store->SetInt("kind", 9);
        store->EndBatch();
        out = Read(*store);
    } else if (visit == "read") {
        out = Read(*store);
    } else if (visit == "full") {
        // The stand-in refuses writes while globalThis.storageFull is set.
        EM_ASM(globalThis.storageFull = true);
        store->SetInt("coin", 999);
        store->SetInt("coin", 1000);  // a second failure of the same key logs nothing new
        out["unsavedWhileFull"] = store->Unsaved().size();
        out["coinWhileFull"] = store->GetInt("coin", -1);
        out["savedWhileFull"] = store->Save();
        EM_ASM(globalThis.storageFull = false);
        out["savedAfter"] = store->Save();
        out["unsavedAfter"] = store->Unsaved().size();
    } else if (visit == "batch") {
        // The stand-in drops every write after the first globalThis.writesLeft (the page was
        // closed there); the batch's journal is the first write.
        store->SetAll({{"coin", 640}, {"name", std::string("Cy:5:x")}, {"kind", 7}});
        out = Read(*store);
    } else if (visit == "othertab") {
        // globalThis.otherTab(key, stored) writes as another tab would, firing `storage`.
        std::vector<std::string> told;
        store->SetOnExternalChange([&](std::string_view key) { told.emplace_back(key); });
        store->SetInt("coin", 10);
        EM_ASM(globalThis.otherTab("tile-orchard/coin", "i:25"));
        EM_ASM(globalThis.otherTab("tile-orchard/name", "s:Bo"));
        EM_ASM(globalThis.otherTab("tile-orchard/gone", null));
        EM_ASM(globalThis.otherTab("another-site/coin", "i:1"));
        EM_ASM(globalThis.otherTab("tile-orchard/kind", "i:zz"));
        out = Read(*store);
        out["told"] = told;
    }
    std::printf("%s\n", out.dump().c_str());
    return 0;
}
