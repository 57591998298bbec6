// Opening the level list of 1000 levels: the popup form with its recycled grid under a canvas
// at 1080 x 1920, for a player at level 500 with stars on the levels before. Measured:
//   BM_LevelListFirstOpen  the first opening: the open call and its frame, then (after the
//                          list's fixed half-second wait, not measured) the frame that builds
//                          the 1000 models, makes the cells in view, binds them and scrolls
//                          the current level into view, and the frame that lays them out
//   BM_LevelListReopen     opening the filled list again: the open call, the scroll to the
//                          current level and one frame
// Each through Engine::Frame with a backend that draws nothing. The counters give the heap
// allocations of the measured part and the cells made.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RecycledGrid.h"
#include "game/builders/popups/MetaPopups.h"
#include "game/data/Config.h"
#include "game/popups/levels/LevelSelect.h"

namespace {

std::atomic<long long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace engine;

namespace {

constexpr int CURRENT_LEVEL = 500;

game::LevelPopup* Build() {
    Engine::Reset();
    Screen::SetSize(1080, 1920);
    Resources::SetRoot(TILE_ASSETS_DIR);
    Renderer::SetBackend(std::make_unique<NullRenderBackend>());
    Storage::Use(std::make_unique<MemoryStore>());
    game::Config::ResetRunState();
    game::Config::currLevel = CURRENT_LEVEL;
    for (int level = 1; level < CURRENT_LEVEL; ++level)
        game::Config::currDic_LevelStars.Set(level, 1 + level % 3);
    auto* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<ui::Canvas>();
    root->AddComponent<ui::CanvasScaler>();
    game::LevelPopup* popup = game::BuildLevelPopup(&root->transform());
    Engine::Frame(1.0 / 60);
    return popup;
}

bool Filled(game::LevelPopup* popup) {
    return popup->adapter && popup->adapter->IsFilled();
}

void BM_LevelListFirstOpen(benchmark::State& state) {
    long long allocated = 0, cells = 0, rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game::LevelPopup* popup = Build();
        long long before = allocations.load();
        state.ResumeTiming();
        popup->ShowLevelPopup();
        Engine::Frame(1.0 / 60);
        state.PauseTiming();
        allocated += allocations.load() - before;
        // The list's fixed wait before it fills is not measured: frames run untimed until
        // two frames before it ends.
        const double openedAt = Time::GameTime();
        while (!Filled(popup) &&
               Time::GameTime() - openedAt < game::BasicGridAdapter::FILL_DELAY - 2.0 / 60)
            Engine::Frame(1.0 / 60);
        before = allocations.load();
        state.ResumeTiming();
        while (!Filled(popup)) Engine::Frame(1.0 / 60);
        Engine::Frame(1.0 / 60);
        state.PauseTiming();
        allocated += allocations.load() - before;
        cells += popup->adapter->Grid()->CreatedCellCount();
        ++rounds;
        state.ResumeTiming();
    }
    state.counters["allocations"] = double(allocated) / double(rounds);
    state.counters["cells"] = double(cells) / double(rounds);
    Engine::Reset();
}
BENCHMARK(BM_LevelListFirstOpen)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_LevelListReopen(benchmark::State& state) {
    game::LevelPopup* popup = Build();
    popup->ShowLevelPopup();
    while (!Filled(popup)) Engine::Frame(1.0 / 60);
    long long allocated = 0, rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        popup->Close("bench");
        for (int i = 0; i < 30; ++i) Engine::Frame(1.0 / 60);
        popup->adapter->Grid()->ScrollToIndex(0);
        Engine::Frame(1.0 / 60);
        long long before = allocations.load();
        state.ResumeTiming();
        popup->ShowLevelPopup();
        Engine::Frame(1.0 / 60);
        state.PauseTiming();
        allocated += allocations.load() - before;
        ++rounds;
        state.ResumeTiming();
    }
    state.counters["allocations"] = double(allocated) / double(rounds);
    Engine::Reset();
}
BENCHMARK(BM_LevelListReopen)->Unit(benchmark::kMillisecond);

}  // namespace
