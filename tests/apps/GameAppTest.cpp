// The game through the app entry on the headless backend: the same start-up the desktop
// program and the web page run, with a memory store and no window.
#include <gtest/gtest.h>

#include <vector>

#include "GameApp.h"
#include "engine/core/Application.h"
#include "engine/core/Function.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/Headless.h"
#include "game/board/GameLevelManager.h"
#include "game/board/ItemTile.h"
#include "game/data/Config.h"
#include "tests/support/GameRun.h"

namespace {

using game::Config;
using game::GAME_STATE;
using game::GameLevelManager;

// The pictures of the board's tiles in their creation order (the deal).
std::vector<int> Deal() {
    std::vector<int> deal;
    for (const game::ItemTileData& data : GameLevelManager::instance->listItemTileDatas)
        deal.push_back(data.itemData ? data.itemData->Number() : 0);
    return deal;
}

struct GameAppTest : testsupport::GameRunTest {
    // Runs the game headless for `seconds` and returns the exit code; `atStop` sees the game
    // as it was when the run ended.
    int RunFor(tileorchard::GameOptions& options, double seconds,
               engine::Function<void()> atStop = {}) {
        engine::AppDesc app = tileorchard::GameApp(options);
        app.stop = std::move(atStop);
        engine::HeadlessPlatform headless({.maxSeconds = seconds});
        return engine::RunApp(headless, app);
    }
};

TEST_F(GameAppTest, TheLevelScreenStartsWithTheSameDealForTheSameSeed) {
    std::vector<std::vector<int>> deals;
    for (int run = 0; run < 2; ++run) {
        tileorchard::GameOptions options;
        options.app.seed = 11;
        options.play.level = 3;
        int stops = 0;
        GameAppTest::RunFor(options, 2.0, [&] {
            ASSERT_TRUE(GameLevelManager::instance);
            EXPECT_EQ(engine::Application::PlatformName(), "headless");
            EXPECT_EQ(Config::gameState, GAME_STATE::PLAYING);
            deals.push_back(Deal());
            ++stops;
        });
        EXPECT_EQ(stops, 1);
        testsupport::StartGameRun();
    }
    ASSERT_EQ(deals.size(), 2u);
    EXPECT_FALSE(deals[0].empty());
    EXPECT_EQ(deals[0], deals[1]);
}

TEST_F(GameAppTest, AnUnknownSceneEndsTheRunBeforeAnythingOpens) {
    tileorchard::GameOptions options;
    options.scene = "Nowhere";
    engine::LogCapture log;
    bool stopped = false;
    EXPECT_EQ(RunFor(options, 1.0, [&] { stopped = true; }), engine::APP_EXIT_BAD_OPTIONS);
    EXPECT_TRUE(log.Contains("no scene named 'Nowhere'"));
    EXPECT_FALSE(stopped);
}

TEST_F(GameAppTest, AScriptDrivesTheRunAndItsEndEndsTheApp) {
    tileorchard::GameOptions options;
    options.scene = "Gallery";
    options.app.scriptPath = std::string(TILE_SOURCE_DIR) + "/tests/apps/quit-after-a-second.txt";
    double seconds = 0;
    engine::AppDesc app = tileorchard::GameApp(options);
    app.frame = [&](double dt) { seconds += dt; };
    engine::HeadlessPlatform headless({.maxSeconds = 30});
    EXPECT_EQ(engine::RunApp(headless, app), engine::APP_EXIT_OK);
    EXPECT_NEAR(seconds, 1.0, 0.05) << "the script's wait, then its quit";
}

}  // namespace
