// Cost of the store's two everyday calls: a durable SetInt (one committed, synced transaction)
// and a GetInt (answered from memory). The SQLite file goes to STORAGE_BENCH_DIR when set,
// else to the system's temporary folder; its file system decides what a sync costs.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/SqliteStore.h"

using namespace engine;

namespace {

// A fresh folder for one benchmark's file, removed afterwards.
class BenchFolder {
  public:
    BenchFolder() {
        const char* base = std::getenv("STORAGE_BENCH_DIR");
        path = (base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
               Str("tile-storage-bench-", ::getpid());
        std::filesystem::remove_all(path);
    }
    ~BenchFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// Fills a store the size of a long-played game's progress.
void FillLikeProgress(KeyValueStore& store) {
    const char* keys[] = {
        "coin",       "sound",          "music",           "chest_countStar",
        "CURR_LEVEL", "tut_1",          "tut_2",           "tut_3",
        "tut_4",      "UNDO",           "SUGGEST",         "SHUFFLE",
        "rate",       "daily_freecoin", "daily_videocoin", "daily_videocoin_count"};
    int i = 0;
    for (const char* key : keys) store.SetInt(key, ++i);
    std::string stars = "[";
    for (int level = 1; level <= 500; ++level)
        stars += Str(level > 1 ? "," : "", "\"", level, "_3\"");
    store.SetString("levelStar", stars + "]");
}

void BM_SqliteSetInt(benchmark::State& state) {
    BenchFolder folder;
    auto store = SqliteStore::Open({.folder = folder.path});
    FillLikeProgress(*store);
    int value = 0;
    for (auto _ : state) store->SetInt("coin", ++value);  // a new value each time: no skip
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteSetInt)->Unit(benchmark::kMicrosecond);

void BM_SqliteSetLevelStarList(benchmark::State& state) {
    BenchFolder folder;
    auto store = SqliteStore::Open({.folder = folder.path});
    FillLikeProgress(*store);
    std::string stars = store->GetString("levelStar", "[]");
    int round = 0;
    for (auto _ : state) {
        stars[1] = static_cast<char>('0' + (++round % 10));  // the whole list rewritten on a win
        store->SetString("levelStar", stars);
    }
}
BENCHMARK(BM_SqliteSetLevelStarList)->Unit(benchmark::kMicrosecond);

void BM_SqliteGetInt(benchmark::State& state) {
    BenchFolder folder;
    auto store = SqliteStore::Open({.folder = folder.path});
    FillLikeProgress(*store);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("daily_videocoin_count", 10));
}
BENCHMARK(BM_SqliteGetInt);

void BM_SqliteOpen(benchmark::State& state) {
    BenchFolder folder;
    FillLikeProgress(*SqliteStore::Open({.folder = folder.path}));
    for (auto _ : state) benchmark::DoNotOptimize(SqliteStore::Open({.folder = folder.path}));
}
BENCHMARK(BM_SqliteOpen)->Unit(benchmark::kMicrosecond);

void BM_MemorySetInt(benchmark::State& state) {
    MemoryStore store;
    FillLikeProgress(store);
    int value = 0;
    for (auto _ : state) store.SetInt("coin", ++value);
}
BENCHMARK(BM_MemorySetInt);

}  // namespace
