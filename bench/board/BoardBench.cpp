// The board's costs on the largest level (the one with the most tiles, found by reading every
// level asset once): a whole frame during play with every tile on the board (input, the
// trigger step over all touch and overlap areas, every tile's update, the recording render),
// and loading and dealing the level from its file to the frame whose step deals the tiles.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/platform/headless/Headless.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/Storage.h"
#include "game/board/BoardLayers.h"
#include "game/board/GameLevelManager.h"
#include "game/board/LevelFile.h"
#include "game/builders/board/LevelBoard.h"
#include "game/data/Config.h"
#include "game/play/GamePlayManager.h"

namespace {

// The level with the most placements among levels 1...1000.
int LargestLevel() {
    static int largest = [] {
        engine::Resources::SetRoot(TILE_ASSETS_DIR_BENCH);
        int best = 1, most = -1;
        for (int n = 1; n <= 1000; ++n) {
            auto level = game::ReadLevelFile(std::string(TILE_ASSETS_DIR_BENCH) +
                                             "/NewLevel/Level" + std::to_string(n) + ".tmj");
            if (level && level->PlacementCount() > most) most = level->PlacementCount(), best = n;
        }
        return best;
    }();
    return largest;
}

// A headless level screen playing `level`, stopped after the board has dealt its tiles.
void StartScreen(int level) {
    engine::Headless::Start({.seed = 3, .assetsRoot = TILE_ASSETS_DIR_BENCH});
    engine::Audio::SetBackend(nullptr);
    engine::Renderer::SetBackend(std::make_unique<engine::NullRenderBackend>());
    engine::Storage::Use(std::make_unique<engine::MemoryStore>());
    game::Config::ResetRunState();
    game::Config::SetTut_1_Finished();
    game::InstallBoardSortingLayers();
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->AddComponent<engine::Camera>()->orthographicSize = 11.04f;
    auto* play =
        engine::GameObject::Create("GamePlayManager")->AddComponent<game::GamePlayManager>();
    play->isTest = true;
    play->level = level;
    play->levelBoardBuilder = game::BuildLevelBoard;
    play->slotPositionSource = [] { return engine::Vec3{0, -7.5f, 0}; };
}

bool Dealt() {
    auto* board = game::GameLevelManager::instance.Get();
    return board && board->CountTilesOnBoard() > 0;
}

void BM_BoardFrameDuringPlay(benchmark::State& state) {
    int level = LargestLevel();
    StartScreen(level);
    engine::Headless::AdvanceUntil(
        [] { return game::Config::gameState == game::GAME_STATE::PLAYING; }, 5);
    int tiles = game::GameLevelManager::instance->CountTilesOnBoard();
    for (auto _ : state) engine::Headless::Step();
    state.counters["level"] = level;
    state.counters["tiles"] = tiles;
    engine::Headless::Start();
    engine::Storage::Use(nullptr);
}
BENCHMARK(BM_BoardFrameDuringPlay)->Unit(benchmark::kMicrosecond);

void BM_BoardLoadAndDeal(benchmark::State& state) {
    int level = LargestLevel();
    for (auto _ : state) {
        state.PauseTiming();
        StartScreen(level);
        state.ResumeTiming();
        // Frame 1 reads the level file and builds the board; frame 2 deals and creates the tiles.
        while (!Dealt()) engine::Headless::Step();
    }
    state.counters["level"] = level;
    engine::Headless::Start();
    engine::Storage::Use(nullptr);
}
BENCHMARK(BM_BoardLoadAndDeal)->Unit(benchmark::kMillisecond);

}  // namespace
