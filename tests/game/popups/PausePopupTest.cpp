// The pause popup on the level screen: continue, restart and home with the interstitial rules
// (home from level 1 never shows one, restart may at every level and replays the level being
// played, an older one chosen in the level list included; with none shown the scene
// changes at once, with one only its completion changes it, whatever its result), taps that
// cross each other, an interstitial ending after the scene changed, and a win reported while
// paused.
#include "tests/game/popups/PopupsFixture.h"

namespace popupstest {
namespace {

using game::PausePopup2;

struct PausePopupTest : PopupsTest {
    static std::string Button(const char* name) { return std::string(PAUSE_CONTENT) + name; }
};

TEST_F(PausePopupTest, ContinueResumesTheLevel) {
    StartPlay(2);
    const int pauses = Config::interstitialAd_countPause;
    OpenPause();
    EXPECT_EQ(State(PAUSE, "PausePopup2"), "open");
    EXPECT_EQ(Config::gameState, GAME_STATE::PAUSE);
    EXPECT_EQ(Config::interstitialAd_countPause, pauses + 1);
    Tap(Button("BtnContinue"), 1.0);
    EXPECT_EQ(State(PAUSE, "PausePopup2"), "closed");
    EXPECT_EQ(Config::gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

struct LeaveCase {
    const char* button;
    int level;
    HouseAdsMode ads;
    bool interstitial;  // one is shown before the scene changes
    const char* scene;  // the scene loaded
};

TEST_F(PausePopupTest, RestartAndHomeFollowTheInterstitialRules) {
    const LeaveCase cases[] = {
        {"BtnHome", 1, HouseAdsMode::Ready, false, game::SCENE_MENU},
        {"BtnHome", 3, HouseAdsMode::Ready, true, game::SCENE_MENU},
        {"BtnHome", 3, HouseAdsMode::None, false, game::SCENE_MENU},
        {"BtnRestart", 1, HouseAdsMode::Ready, true, game::SCENE_PLAY},
        {"BtnRestart", 3, HouseAdsMode::None, false, game::SCENE_PLAY},
        {"BtnRestart", 3, HouseAdsMode::Fail, false, game::SCENE_PLAY},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " at level " + std::to_string(c.level));
        testsupport::StartGameRun({.sound = false, .music = false});
        adsMode = c.ads;
        StartPlay(c.level);
        OpenPause();
        engine::Ref<game::GamePlayManager> before(Play());
        ASSERT_TRUE(testsupport::TapPath(Button(c.button)));
        Headless::Advance(0.8);
        if (c.interstitial) {
            ASSERT_TRUE(InterstitialShowing());
            EXPECT_TRUE(PausePopup2::instance && PausePopup2::instance->IsLeaving());
            EXPECT_TRUE(before);  // the level stays until the ad is over
            CloseInterstitial();
        }
        ASSERT_TRUE(Headless::AdvanceUntil([&] { return Scene() == c.scene && !before; }, 3));
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        EXPECT_FALSE(InterstitialShowing());
        testsupport::EndGameRun();
    }
}

// Restart replays the level being played: an older level chosen in the level list is played
// again, not the highest unlocked one; the highest is replayed as itself.
TEST_F(PausePopupTest, RestartReplaysTheLevelBeingPlayed) {
    const struct { int level, currLevel; } cases[] = {{7, 10}, {10, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " of " + std::to_string(c.currLevel));
        testsupport::StartGameRun({.sound = false, .music = false});
        StartPlay(c.level, c.currLevel);
        ASSERT_EQ(Play()->level, c.level);
        OpenPause();
        engine::Ref<game::GamePlayManager> before(Play());
        Tap(Button("BtnRestart"), 0.8);
        ASSERT_TRUE(Headless::AdvanceUntil([&] { return Play() && !before; }, 3));
        ASSERT_TRUE(WaitPlaying());
        EXPECT_EQ(Play()->level, c.level);
        EXPECT_EQ(Config::currLevel, c.currLevel);
        testsupport::EndGameRun();
    }
}

// Restart tapped twice (the second while the first waits for its interstitial) and then home:
// one interstitial, one load of "Play", and home does nothing.
TEST_F(PausePopupTest, TapsAfterTheFirstChoiceDoNothing) {
    adsMode = HouseAdsMode::Ready;
    StartPlay(3);
    OpenPause();
    ASSERT_TRUE(testsupport::TapPath(Button("BtnRestart")));
    Headless::Step(2);
    PausePopup2::instance->TouchRestart();
    PausePopup2::instance->TouchHome();
    PausePopup2::instance->TouchMusic();
    Headless::Advance(0.8);
    EXPECT_TRUE(Config::isMusic);
    ASSERT_TRUE(InterstitialShowing());
    EXPECT_EQ(Fields(PAUSE, "PausePopup2")["stateClosePopup"], "RESTART");
    engine::Ref<game::GamePlayManager> before(Play());
    CloseInterstitial();
    ASSERT_TRUE(Headless::AdvanceUntil([&] { return Play() && !before; }, 3));
    EXPECT_EQ(Scene(), game::SCENE_PLAY);
    ASSERT_TRUE(WaitPlaying());
    EXPECT_FALSE(InterstitialShowing());
}

// The scene changes while the interstitial for a restart is still up (the window's close
// button leads to the menu): when the ad ends, nothing loads a second time.
TEST_F(PausePopupTest, AnInterstitialEndingAfterTheSceneChangedChangesNothing) {
    adsMode = HouseAdsMode::Ready;
    StartPlay(3);
    OpenPause();
    Tap(Button("BtnRestart"), 0.8);
    ASSERT_TRUE(InterstitialShowing());
    engine::SceneManager::LoadScene(game::SCENE_MENU);
    Headless::Step(2);
    ASSERT_EQ(Scene(), game::SCENE_MENU);
    CloseInterstitial();
    Headless::Advance(1.0);
    EXPECT_EQ(Scene(), game::SCENE_MENU);
}

TEST_F(PausePopupTest, AWinReportedWhilePausedStandsWhenThePopupCloses) {
    StartPlay(2);
    OpenPause();
    Play()->SetGameWin();  // a tile that was still flying completed the board
    Tap(Button("BtnContinue"), 1.0);
    EXPECT_EQ(Config::gameState, GAME_STATE::WIN);
}

TEST_F(PausePopupTest, ContinueDuringTheOpeningClosesItOnce) {
    StartPlay(2);
    Config::gameState = GAME_STATE::PAUSE;
    PausePopup2::instance->OpenPausePopup(2);
    Headless::Step(3);                    // still showing; the continue button is not in yet
    PausePopup2::instance->TouchClose();  // a script or a second finger
    Headless::Advance(1.0);
    EXPECT_EQ(State(PAUSE, "PausePopup2"), "closed");
    EXPECT_EQ(Config::gameState, GAME_STATE::PLAYING);
    // It opens again as new.
    OpenPause();
    EXPECT_EQ(State(PAUSE, "PausePopup2"), "open");
    EXPECT_TRUE(Fields(std::string(PAUSE_CONTENT) + "BtnContinue", "QNUIButton").is_object());
}

}  // namespace
}  // namespace popupstest
