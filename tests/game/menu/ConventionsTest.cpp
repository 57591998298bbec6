// The platform's conventions as the game answers them: back from a level leads to the menu,
// back from the menu or the boot screen leaves the app, back waits while a full-screen ad
// shows; losing the focus or going to the background pauses a level being played (nothing
// moves, no tap counts) and coming back resumes it, unless the level has moved on meanwhile.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/sdk/HouseAds.h"
#include "game/ads/GameAdsManager.h"
#include "game/board/GameLevelManager.h"
#include "game/board/ItemTile.h"
#include "game/builders/boot/BootScene.h"
#include "game/builders/start/AppConventions.h"
#include "game/data/Config.h"
#include "game/data/GameTypes.h"
#include "game/play/GamePlayManager.h"
#include "game/screens/meta/MenuManager.h"
#include "game/screens/meta/PausePopup2.h"
#include "game/screens/meta/SpinPopup.h"
#include "game/services/GameHub.h"
#include "tests/support/TapPath.h"

namespace {

using engine::Application;
using engine::Headless;
using game::Config;
using game::GAME_STATE;

struct ConventionsTest : menutest::WayInTest {
    // Boots to the menu, then plays level 6 (no tutorial) until it takes taps.
    void PlayALevel() {
        StartFromBoot();
        ASSERT_TRUE(RunUntilScene(game::SCENE_MENU));
        Config::currSelectLevel = 6;
        Config::isSelectLevel = true;
        engine::SceneManager::LoadScene(game::SCENE_PLAY);
        ASSERT_TRUE(
            Headless::AdvanceUntil([] { return Config::gameState == GAME_STATE::PLAYING; }, 5));
    }
    static game::ItemTile* AFreeTile() {
        for (auto& floor : game::GameLevelManager::instance->listFloors)
            for (int i = 0; i < floor->transform().ChildCount(); ++i)
                if (auto* t =
                        floor->transform().GetChild(i)->gameObject().GetComponent<game::ItemTile>())
                    if (t->itemTileState == game::ITEMTILE_STATE::FLOOR && t->GetTouch_Avaiable())
                        return t;
        return nullptr;
    }
};

struct BackCase {
    const char* name;
    const char* scene;  // where the back comes
    bool leaves;        // the app leaves (headless: quits)
    const char* after;  // the scene after a few frames
};

class BackTest : public ConventionsTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackTest, BackLeadsFromALevelToTheMenuAndLeavesFromEverywhereElse) {
    const BackCase& c = GetParam();
    StartFromBoot();
    if (std::string(c.scene) != game::BOOT_SCENE_NAME) ASSERT_TRUE(RunUntilScene(game::SCENE_MENU));
    if (std::string(c.scene) == game::SCENE_PLAY) {
        engine::SceneManager::LoadScene(game::SCENE_PLAY);
        Headless::Advance(0.5);
    }
    ASSERT_EQ(ActiveScene(), c.scene);
    Application::NotifyBack();
    Headless::Step(2);
    EXPECT_EQ(Application::IsQuitRequested(), c.leaves);
    EXPECT_EQ(ActiveScene(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, BackTest,
    ::testing::Values(BackCase{"FromALevel", game::SCENE_PLAY, false, game::SCENE_MENU},
                      BackCase{"FromTheMenu", game::SCENE_MENU, true, game::SCENE_MENU},
                      BackCase{"FromTheBootScreen", game::BOOT_SCENE_NAME, true,
                               game::BOOT_SCENE_NAME}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConventionsTest, BackWaitsWhileAFullScreenAdShowsAndWorksOnceItHasClosed) {
    PlayALevel();
    game::GameAdsManager* ads = game::GameHub::AdsIfAny();
    ASSERT_TRUE(ads);
    ASSERT_TRUE(Headless::AdvanceUntil([ads] { return ads->IsInterstitialAdAvaiable(); }, 5));
    bool closed = false;
    ASSERT_TRUE(ads->ShowInterstitialAd([&closed](game::AdResultState) { closed = true; }));
    ASSERT_TRUE(
        Headless::AdvanceUntil([] { return engine::sdk::Sdk::House()->Showing().has_value(); }, 2));
    Application::NotifyBack();
    Headless::Step(2);
    EXPECT_EQ(ActiveScene(), game::SCENE_PLAY);
    EXPECT_FALSE(Application::IsQuitRequested());
    ASSERT_TRUE(Headless::AdvanceUntil(
        [] {
            return engine::sdk::Sdk::House()->Showing() &&
                   engine::sdk::Sdk::House()->Showing()->canClose;
        },
        10));
    ASSERT_TRUE(engine::sdk::Sdk::House()->CloseShowing());
    ASSERT_TRUE(Headless::AdvanceUntil([&closed] { return closed; }, 2));
    Application::NotifyBack();
    EXPECT_TRUE(RunUntilScene(game::SCENE_MENU, 1));
}

// The wheel opened while the last tiles were flying: the level ends beneath it and the wheel
// closes. Back still waits for the win screen's choice (its coins are paid there), and a lost
// focus over either end screen pauses nothing.
TEST_F(ConventionsTest, BackAndALostFocusOverTheEndScreensWithThePopupOpenAtTheEnd) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        PlayALevel();
        Headless::Advance(1);  // the header's buttons are in
        ASSERT_TRUE(testsupport::TapPath("Canvas/Header/BtnWatchVideo"));
        Headless::Advance(0.6);
        ASSERT_EQ(Config::gameState, GAME_STATE::SHOP);
        if (win)
            game::GamePlayManager::instance->SetGameWin();
        else
            game::GamePlayManager::instance->SetGameLose();
        Headless::Advance(2);
        game::SpinPopup* wheel = game::SpinPopup::instance.Get();
        ASSERT_TRUE(wheel);
        EXPECT_FALSE(wheel->IsOpen()) << "the wheel closes when the level ends";
        if (wheel->IsOpen()) {  // as a player would close it
            ASSERT_TRUE(testsupport::TapPath("Canvas/SpinPopup/popup/BtnClose"));
            Headless::Advance(1.5);
        }
        const GAME_STATE end = win ? GAME_STATE::WIN : GAME_STATE::LOSE;
        Application::NotifyFocus(false);
        Headless::Step(2);
        Application::NotifyFocus(true);
        Headless::Step(2);
        EXPECT_EQ(Config::gameState, end);
        EXPECT_FALSE(game::PausePopup2::instance->IsOpen());
        if (!win) continue;  // back from the lose screen goes home (it loses nothing)
        Application::NotifyBack();
        Headless::Step(2);
        EXPECT_EQ(ActiveScene(), game::SCENE_PLAY);
        EXPECT_EQ(Config::gameState, GAME_STATE::WIN);
    }
}

TEST_F(ConventionsTest, BackWaitsForTheWinScreensChoice) {
    PlayALevel();
    for (GAME_STATE state : {GAME_STATE::WIN, GAME_STATE::REWARD}) {
        Config::gameState = state;
        Application::NotifyBack();
        Headless::Step(2);
        EXPECT_EQ(ActiveScene(), game::SCENE_PLAY) << game::ToString(state);
        EXPECT_FALSE(Application::IsQuitRequested());
    }
    Config::gameState = GAME_STATE::LOSE;  // the lose screen loses nothing by leaving
    Application::NotifyBack();
    EXPECT_TRUE(RunUntilScene(game::SCENE_MENU, 1));
}

struct PauseCase {
    const char* name;
    bool loseFocus;       // the window or page loses the input focus
    bool goBackground;    // the app goes to the background (hidden, minimised)
    bool withPausePopup;  // the level screen has its pause popup
};

class AppPauseTest : public ConventionsTest, public ::testing::WithParamInterface<PauseCase> {
  protected:
    // Coming back may bring the app-open ad over the level: closes it.
    static void CloseTheAppOpenAd() {
        engine::sdk::HouseAds* house = engine::sdk::Sdk::House();
        ASSERT_TRUE(house->Showing().has_value());
        ASSERT_TRUE(Headless::AdvanceUntil([house] { return house->Showing()->canClose; }, 10));
        ASSERT_TRUE(house->CloseShowing());
        ASSERT_TRUE(Headless::AdvanceUntil([house] { return !house->Showing(); }, 2));
        Headless::Advance(0.5);  // the ad's card leaves the screen
    }
};

TEST_P(AppPauseTest, ALevelPausesWhileTheAppIsNotInFrontAndGoesOnWhenThePlayerOrTheAppSays) {
    const PauseCase& c = GetParam();
    PlayALevel();
    if (!c.withPausePopup) {
        engine::Destroy(&game::PausePopup2::instance->gameObject());
        Headless::Step();
    }
    if (c.loseFocus) Application::NotifyFocus(false);
    if (c.goBackground) Application::NotifyPause(true);
    EXPECT_EQ(Config::gameState, GAME_STATE::PAUSE);
    EXPECT_EQ(game::IsPausedByApp(), !c.withPausePopup);
    EXPECT_EQ(engine::Time::TimeScale(), c.withPausePopup ? 1.0f : 0.0f);
    if (c.withPausePopup) EXPECT_TRUE(game::PausePopup2::instance->IsOpen());

    // Nothing on the board counts meanwhile: a tap on a free tile leaves it where it is.
    game::ItemTile* tile = AFreeTile();
    ASSERT_TRUE(tile);
    engine::Vec2 spot = engine::Camera::Main()->WorldToScreenPoint(tile->transform().Position());
    Headless::Tap(spot);
    Headless::Advance(1);
    EXPECT_EQ(tile->itemTileState, game::ITEMTILE_STATE::FLOOR);

    // Back in front only when both have come back.
    if (c.loseFocus && c.goBackground) {
        Application::NotifyFocus(true);
        Headless::Step(2);
        EXPECT_EQ(Config::gameState, GAME_STATE::PAUSE) << "still in the background";
        Application::NotifyPause(false);
    } else if (c.loseFocus) {
        Application::NotifyFocus(true);
    } else {
        Application::NotifyPause(false);
    }
    Headless::Step(2);
    if (c.goBackground) {
        EXPECT_EQ(Config::gameState, GAME_STATE::PAUSE) << "under the app-open ad";
        CloseTheAppOpenAd();
    }
    if (c.withPausePopup) {
        EXPECT_EQ(Config::gameState, GAME_STATE::PAUSE) << "the popup waits for the player";
        ASSERT_TRUE(testsupport::TapPath("Canvas/PausePopup2/popup/Content/BtnContinue"));
        ASSERT_TRUE(
            Headless::AdvanceUntil([] { return Config::gameState == GAME_STATE::PLAYING; }, 2));
        Headless::Advance(0.3);
    }
    EXPECT_EQ(Config::gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    Headless::Tap(spot);
    Headless::Advance(1);
    EXPECT_NE(tile->itemTileState, game::ITEMTILE_STATE::FLOOR);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AppPauseTest,
    ::testing::Values(PauseCase{"FocusLost", true, false, true},
                      PauseCase{"PageHidden", false, true, true},
                      PauseCase{"FocusLostThenHidden", true, true, true},
                      PauseCase{"FocusLostWithoutPausePopup", true, false, false},
                      PauseCase{"PageHiddenWithoutPausePopup", false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConventionsTest, OnlyALevelBeingPlayedPauses) {
    StartFromBoot();
    Application::NotifyFocus(false);  // on the boot screen
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(RunUntilScene(game::SCENE_MENU)) << "the bar goes on";
    Application::NotifyFocus(true);
    engine::SceneManager::LoadScene(game::SCENE_PLAY);
    Headless::Step(2);
    ASSERT_EQ(Config::gameState, GAME_STATE::START) << "the board is still coming in";
    Application::NotifyFocus(false);
    EXPECT_EQ(Config::gameState, GAME_STATE::START);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    Application::NotifyFocus(true);
    EXPECT_TRUE(Headless::AdvanceUntil([] { return Config::gameState == GAME_STATE::PLAYING; }, 5));
}

TEST_F(ConventionsTest, BackFromAPausedLevelLeavesItsPauseBehind) {
    PlayALevel();
    engine::Destroy(&game::PausePopup2::instance->gameObject());
    Headless::Step();
    Application::NotifyFocus(false);
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
    Application::NotifyBack();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    ASSERT_TRUE(RunUntilScene(game::SCENE_MENU, 1));
    Application::NotifyFocus(true);
    EXPECT_FALSE(game::IsPausedByApp());
    Headless::Advance(1.2);
    EXPECT_TRUE(game::MenuManager::instance->EntranceFinished()) << "the menu's time runs";
}

TEST_F(ConventionsTest, ALevelPausedElsewhereIsNotResumedByComingBack) {
    PlayALevel();
    engine::Destroy(&game::PausePopup2::instance->gameObject());
    Headless::Step();
    Application::NotifyFocus(false);
    Config::gameState = GAME_STATE::LOSE;  // the level moved on meanwhile
    Application::NotifyFocus(true);
    Headless::Step(2);
    EXPECT_EQ(Config::gameState, GAME_STATE::LOSE);
}

}  // namespace
