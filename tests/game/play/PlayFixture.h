// Fixtures for the level screen's tests: a headless run with a fresh memory store and a fresh
// run state (PlayTest), and the whole scene "Play" started the way the programs start it, on
// the small fixture level (LevelScreenTest).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/headless/Headless.h"
#include "engine/render/Renderer.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/HouseAds.h"
#include "engine/sdk/Sdk.h"
#include "game/board/GameLevelManager.h"
#include "game/board/ItemTile.h"
#include "game/builders/start/GameStart.h"
#include "game/data/Config.h"
#include "game/play/GamePlayManager.h"
#include "tests/support/GameRun.h"
#include "tests/support/QuickAds.h"
#include "tests/support/TapPath.h"

namespace playtest {

struct PlayTest : testsupport::GameRunTest {
    testsupport::GameRunDesc RunDesc() const override { return {.sound = false, .music = false}; }
};

// The level screen on the small fixture level, played as `level`, with the given counts.
struct LevelScreenTest : ::testing::Test {
    struct Setup {
        int level = 5;
        int undo = 3, hint = 4, shuffle = 4, coins = 100;
        int width = 540, height = 960;
        // The house ads' mode, with quick timings and no consent form; unset: no ad service
        // (nothing is ever ready).
        std::optional<engine::sdk::HouseAdsMode> ads;
        // Seconds an ad takes to load.
        double adLoadSeconds = 0.1;
        // The sound effects on (the recording audio backend hears them).
        bool sound = false;
    };
    // Round, short numbers: starts and loads 0.1 s, the rewarded video 1 s.
    static engine::sdk::SdkSettings QuickAds(engine::sdk::HouseAdsMode mode,
                                             double loadSeconds = 0.1) {
        engine::sdk::SdkSettings s = testsupport::QuickAds(mode);
        s.loadSeconds = loadSeconds;
        return s;
    }
    static inline const std::string SMALL_LEVEL =
        std::string(TILE_SOURCE_DIR) + "/tests/game/play/fixtures/small.tmj";

    void Start(const Setup& setup) {
        using game::Config;
        using game::ITEMHELP_TYPE;
        testsupport::StartGameRun(
            {.width = setup.width, .height = setup.height, .sound = setup.sound, .music = false});
        engine::Renderer::Install();
        Config::SetCount_ItemHelp(ITEMHELP_TYPE::UNDO, setup.undo);
        Config::SetCount_ItemHelp(ITEMHELP_TYPE::SUGGEST, setup.hint);
        Config::SetCount_ItemHelp(ITEMHELP_TYPE::SHUFFLE, setup.shuffle);
        // The introductions of levels 2 to 4 are done (tests/game/tutorials plays them).
        Config::SetTut_2_Finished();
        Config::SetTut_3_Finished();
        Config::SetTut_4_Finished();
        // Level 5's first start opens the spin wheel once; these tests play the level itself.
        Config::SetTut_Finished(game::TUT::TUT_TOUCHSPIN_LEVEL5);
        if (setup.ads) engine::sdk::Sdk::InstallHouse(QuickAds(*setup.ads, setup.adLoadSeconds));
        game::RegisterGameScenes();
        game::GameStartOptions options;
        options.level = setup.level;
        options.levelFile = SMALL_LEVEL;
        options.seed = 11;
        ASSERT_TRUE(game::StartGame(options));
        Config::SetCoin(setup.coins);
        engine::Headless::Step();
        ASSERT_TRUE(engine::Headless::AdvanceUntil(
            [] { return Config::gameState == game::GAME_STATE::PLAYING; }, 5));
        if (Play()->tut1Obj) Play()->tut1Obj->SetActive(false);
    }
    void TearDown() override { testsupport::EndGameRun(); }

    static game::GamePlayManager* Play() { return game::GamePlayManager::instance.Get(); }
    static game::GameLevelManager* Board() { return game::GameLevelManager::instance.Get(); }
    // The controller's inspection fields.
    static nlohmann::json Fields() {
        auto entry = testsupport::FindInScene("GamePlayManager");
        return entry ? (*entry)["fields"]["GamePlayManager"] : nlohmann::json();
    }
    // Whether the object at `path` is listed and active.
    static bool Shown(const std::string& path) {
        auto entry = testsupport::FindInScene(path);
        return entry && entry->value("active", true);
    }
    // Taps and waits until the button's animation has ended and its handler ran.
    static void Tap(const std::string& path) {
        ASSERT_TRUE(testsupport::TapPath(path));
        engine::Headless::Advance(0.6);
    }
    // How many times a clip whose name contains `clip` was started.
    static int Played(const std::string& clip) {
        int n = 0;
        if (auto* recorder = engine::Audio::Recorder())
            for (const auto& play : recorder->Plays())
                if (play.clip.find(clip) != std::string::npos) ++n;
        return n;
    }
    static int Logged(const std::string& name) {
        int n = 0;
        for (const auto& event : engine::sdk::AnalyticsLog::Recent())
            if (event["service"] == "second" && event["name"] == name) ++n;
        return n;
    }
    // Sends a free tile to the bar.
    static void TapATile() {
        for (auto& floor : Board()->listFloors)
            for (int i = 0; i < floor->transform().ChildCount(); ++i)
                if (auto* t =
                        floor->transform().GetChild(i)->gameObject().GetComponent<game::ItemTile>())
                    if (t->itemTileState == game::ITEMTILE_STATE::FLOOR && t->GetTouch_Avaiable()) {
                        ASSERT_TRUE(testsupport::TapPath(t->gameObject().Path()));
                        engine::Headless::Advance(0.8);
                        return;
                    }
        FAIL() << "no free tile";
    }
};

}  // namespace playtest
