// The way in, from the start of the boot scene to the first frame in which the menu takes a
// tap (its first control shown), on the headless backend with the real assets and the house
// services: the hub with its players and ad managers, the boot scene, the saved state, the
// background load of "Menu", the menu's build and its first frames. The loading bar's fixed
// time is left out (its time is set to 0), so what is measured is the work, not the waiting.
// Reports the frames it took and the allocations per run (operator new, counted here).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/audio/AudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/Headless.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/Storage.h"
#include "game/builders/start/GameStart.h"
#include "game/data/Config.h"
#include "game/screens/meta/MenuManager.h"
#include "game/services/LoadSceneManager.h"
#include "game/ui/QNUIButton.h"

namespace {

std::atomic<long long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// A fresh run: the engine, a memory store, the services and the scenes, nothing loaded.
void FreshRun() {
    engine::Headless::Start(
        {.width = 1080, .height = 1920, .seed = 3, .assetsRoot = TILE_ASSETS_DIR});
    engine::Audio::SetBackend(nullptr);
    engine::Storage::Use(std::make_unique<engine::MemoryStore>());
    game::Config::ResetRunState();
    engine::sdk::SdkSettings settings;
    settings.consentRequired = false;
    settings.initSeconds = 0;
    settings.loadSeconds = 0;
    settings.debug = {"d3bugk3y", "d3bugb4nn3r00001", "d3bug1nt3r000001",
                      "ho-app-pub-0000000000000000/0000000001"};
    engine::sdk::Sdk::InstallHouse(settings);
    game::RegisterGameScenes();
}

bool MenuTakesTaps() {
    game::MenuManager* menu = game::MenuManager::instance.Get();
    return menu && menu->EntranceStarted() && menu->btnSetting &&
           menu->btnSetting->gameObject().ActiveInHierarchy();
}

void BM_BootToFirstInteractiveMenuFrame(benchmark::State& state) {
    long long frames = 0, allocated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshRun();
        const long long before = allocations.load();
        state.ResumeTiming();

        game::StartFromBoot({.seed = 3});
        if (engine::GameObject* boot =
                engine::SceneManager::GetActiveScene().Find("LoadSceneManager"))
            boot->GetComponent<game::LoadSceneManager>()->_loadTime = 0;
        int steps = 0;
        while (!MenuTakesTaps() && steps < 600) {
            engine::Headless::Step();
            ++steps;
        }

        state.PauseTiming();
        if (!MenuTakesTaps()) state.SkipWithError("the menu never took taps");
        frames += steps;
        allocated += allocations.load() - before;
        state.ResumeTiming();
    }
    // Ends the last run while everything it uses is still there.
    engine::Headless::Start();
    game::Config::ResetRunState();
    engine::Storage::Use(nullptr);
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BootToFirstInteractiveMenuFrame)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
