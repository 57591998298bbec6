// The level controller: the level it picks, the caption, the board it builds, the bar's place
// handed over twice, and the guards of the win and the loss.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/Headless.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/board/GameLevelManager.h"
#include "game/builders/board/LevelBoard.h"
#include "game/data/Config.h"
#include "game/play/GamePlayManager.h"
#include "game/play/StarGroup.h"
#include "tests/game/play/PlayFixture.h"

namespace {

using engine::Headless;
using game::Config;
using game::GAME_STATE;
using game::GamePlayManager;

struct LevelChoiceCase {
    const char* name;
    int storedLevel;  // "CURR_LEVEL", -1 when absent
    int selected;     // the level select's choice, 0 for none
    int expected;
};

class LevelChoiceTest : public playtest::PlayTest,
                        public ::testing::WithParamInterface<LevelChoiceCase> {};

TEST_P(LevelChoiceTest, PicksTheChosenOrStoredLevelClamped) {
    const LevelChoiceCase& c = GetParam();
    if (c.storedLevel >= 0) engine::Storage::Current().SetInt(Config::CURR_LEVEL, c.storedLevel);
    if (c.selected > 0) {
        Config::isSelectLevel = true;
        Config::currSelectLevel = c.selected;
    }
    EXPECT_EQ(GamePlayManager::ChooseLevel(), c.expected);
    EXPECT_FALSE(Config::isSelectLevel);
    // The choice is taken once; the next start plays the stored level again.
    int stored = c.storedLevel < 0 ? 1 : std::min(std::max(c.storedLevel, 1), 1000);
    EXPECT_EQ(GamePlayManager::ChooseLevel(), stored);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelChoiceTest,
                         ::testing::Values(LevelChoiceCase{"FreshInstall", -1, 0, 1},
                                           LevelChoiceCase{"Stored", 17, 0, 17},
                                           LevelChoiceCase{"StoredZero", 0, 0, 1},
                                           LevelChoiceCase{"AfterTheLastLevel", 1001, 0, 1000},
                                           LevelChoiceCase{"SelectedOlder", 9, 3, 3},
                                           LevelChoiceCase{"SelectedOutOfRange", 9, 5000, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ControllerTest : playtest::PlayTest {
    GamePlayManager* play = nullptr;
    engine::GameObject* lock = nullptr;
    engine::GameObject* tut1 = nullptr;
    engine::ui::Text* caption = nullptr;
    game::StarGroup* stars = nullptr;

    // A controller with the parts the level screen gives it (no scene, no art).
    void Build(int level, bool isTest = true) {
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        auto* text = engine::GameObject::Create("TxtLevel", &canvas->transform());
        caption = text->AddComponent<engine::ui::Text>();
        auto* bar = engine::GameObject::Create("StarGroup", &canvas->transform());
        stars = bar->AddComponent<game::StarGroup>();
        lock = engine::GameObject::Create("LockGroup");
        tut1 = engine::GameObject::Create("Tut1");
        tut1->SetActive(false);
        auto* slot = engine::GameObject::Create("SlotBG");
        slot->transform().SetPosition({0, -6.5f, 0});
        auto* object = engine::GameObject::Create("GamePlayManager");
        play = object->AddComponent<GamePlayManager>();
        play->level = level;
        play->isTest = isTest;
        play->txtLevel = caption;
        play->starGroup = stars;
        play->lockGroup = lock;
        play->tut1Obj = tut1;
        play->slotBGTranform = slot;
        play->levelBoardBuilder = game::BuildLevelBoard;
    }
};

TEST_F(ControllerTest, StartsTheLevelAndHandsTheBarItsPlaceTwice) {
    Build(4);
    Headless::Step();
    EXPECT_EQ(caption->text, "Level: 4");
    EXPECT_EQ(Config::gameState, GAME_STATE::START);
    EXPECT_TRUE(lock->ActiveSelf());
    ASSERT_TRUE(game::GameLevelManager::instance);
    EXPECT_TRUE(play->levelGame);
    EXPECT_FLOAT_EQ(game::GameLevelManager::instance->posSlotBG.y, -6.5f);
    // The layout moves the bar's place before the second hand-over 0.02 s later.
    play->slotBGTranform->transform().SetPosition({0, -7.25f, 0});
    Headless::Advance(0.05);
    EXPECT_FLOAT_EQ(game::GameLevelManager::instance->posSlotBG.y, -7.25f);
    EXPECT_TRUE(stars->isCountDownTime);
    // The entrance ends and play starts: the blocker goes, no tutorial on level 4.
    EXPECT_TRUE(Headless::AdvanceUntil([] { return Config::gameState == GAME_STATE::PLAYING; }, 5));
    EXPECT_FALSE(lock->ActiveSelf());
    EXPECT_FALSE(tut1->ActiveSelf());
}

TEST_F(ControllerTest, LevelOneShowsTheFirstTutorialUntilItIsDone) {
    Build(1);
    ASSERT_TRUE(Headless::AdvanceUntil([] { return Config::gameState == GAME_STATE::PLAYING; }, 5));
    EXPECT_TRUE(Config::CheckTutorial_1());
    EXPECT_TRUE(tut1->ActiveSelf());
    play->HideTut1();
    EXPECT_FALSE(tut1->ActiveSelf());
    EXPECT_TRUE(Config::GetTut_1_Finished());
    EXPECT_FALSE(Config::CheckTutorial_1());
}

TEST_F(ControllerTest, WinsOnceAndNeverLowersTheUnlockedLevel) {
    engine::Storage::Current().SetInt(Config::CURR_LEVEL, 4);
    Config::GetCurrLevel();
    Build(4);
    Config::gameState = GAME_STATE::PLAYING;
    engine::LogCapture capture;
    play->SetGameWin();
    play->SetGameWin();
    int wins = 0;
    for (const auto& line : capture.Lines())
        if (line.find("level 4 won") != std::string::npos) ++wins;
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(capture.Count("WinPopup2"), 1) << "one win screen";
    EXPECT_EQ(Config::gameState, GAME_STATE::WIN);
    EXPECT_EQ(engine::Storage::Current().GetInt(Config::CURR_LEVEL, 0), 5);
    EXPECT_EQ(Config::currSelectLevel, 5);

    // Replaying an older level (a new attempt, a new controller): "CURR_LEVEL" stays, the
    // next level is the highest unlocked.
    engine::Storage::Current().SetInt(Config::CURR_LEVEL, 12);
    Config::GetCurrLevel();
    engine::Destroy(&play->gameObject());
    Headless::Step();
    Build(4);
    Headless::Step();
    Config::gameState = GAME_STATE::PLAYING;
    play->SetGameWin();
    EXPECT_EQ(engine::Storage::Current().GetInt(Config::CURR_LEVEL, 0), 12);
    EXPECT_EQ(Config::currSelectLevel, 12);
}

TEST_F(ControllerTest, LosesOnceAndALossUnlocksNothing) {
    Build(6);
    Config::gameState = GAME_STATE::PLAYING;
    engine::LogCapture capture;
    play->SetGameLose();
    play->SetGameLose();
    int losses = 0;
    for (const auto& line : capture.Lines())
        if (line.find("level 6 lost") != std::string::npos) ++losses;
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(capture.Count("LosePopup2"), 1) << "one lose screen";
    EXPECT_EQ(Config::gameState, GAME_STATE::LOSE);
    EXPECT_EQ(engine::Storage::Current().GetInt(Config::CURR_LEVEL, 0), 0);
}

// Whatever the checker refuses, the game refuses too: one log line, level 1 instead, and the
// stored progress untouched.
TEST_F(ControllerTest, ALevelFileTheCheckerRefusesPlaysLevelOneAndKeepsTheProgress) {
    const std::string fixtures = TILE_SOURCE_DIR "/tests/fixtures/levels/";
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"/nonexistent/level.json", "cannot read the file"},
        {"thirteen-tiles.tmj", "13 tiles, not a multiple of 3"},
        {"no-pictures.tmj", "empty picture list"},
        {"huge-width.tmj", "the map is 2147483647 x 8 cells"},
        {"huge-offset.tmj", "is offset by"},
        {"chunk-at-int-max.tmj", "beyond +-4096 cells"},
        {"chunks-apart.tmj", "chunks span 4016 x 16 cells"},
        {"deep-property.tmj", "nested deeper than 100 levels"},
        {"bad-wide.tmj", "does not fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TearDown();  // a fresh run for each file
        SetUp();
        engine::Storage::Current().SetInt(Config::CURR_LEVEL, 30);
        Build(30);
        std::string path = c.file[0] == '/' ? c.file : fixtures + c.file;
        play->levelFile = path;
        engine::LogCapture capture;
        Headless::Step();
        EXPECT_EQ(capture.Count(path), 1) << testing::PrintToString(capture.Lines());
        EXPECT_TRUE(capture.Contains("cannot play the level file " + path));
        EXPECT_TRUE(capture.Contains(c.reason)) << testing::PrintToString(capture.Lines());
        EXPECT_TRUE(capture.Contains("playing level 1 instead"));
        EXPECT_EQ(play->level, 1);
        EXPECT_EQ(caption->text, "Level: 1");
        EXPECT_TRUE(game::GameLevelManager::instance);
        EXPECT_EQ(engine::Storage::Current().GetInt(Config::CURR_LEVEL, 0), 30);
    }
}

TEST_F(ControllerTest, ALevelFileWithTilesOffTheScreenPlaysLevelOneInstead) {
    // A 4 x 3 block in the corner of a 40 x 40 map: its spread is small, but it stands far
    // off the board's centre, outside what any phone shows.
    engine::Storage::Current().SetInt(Config::CURR_LEVEL, 30);
    Build(30);
    play->levelFile = std::string(TILE_SOURCE_DIR) + "/tests/fixtures/levels/bad-offscreen.tmj";
    engine::LogCapture capture;
    Headless::Step();
    EXPECT_TRUE(capture.Contains("tiles off the screen at 9:16"));
    EXPECT_TRUE(capture.Contains("playing level 1 instead"));
    EXPECT_EQ(play->level, 1);
    ASSERT_TRUE(game::GameLevelManager::instance);
    EXPECT_EQ(engine::Storage::Current().GetInt(Config::CURR_LEVEL, 0), 30);
}

TEST_F(ControllerTest, WithoutABoardTheScreenStaysLocked) {
    Build(3);
    play->levelBoardBuilder = nullptr;
    engine::LogCapture capture;
    Headless::Advance(3);
    EXPECT_TRUE(capture.Contains("no board builder"));
    EXPECT_EQ(Config::gameState, GAME_STATE::START);
    EXPECT_TRUE(lock->ActiveSelf());
}

TEST_F(ControllerTest, PublishesItselfAndTheLevelForTheTutorialChecks) {
    Build(1);
    Headless::Step();
    EXPECT_TRUE(GamePlayManager::instance.Is(play));
    EXPECT_TRUE(Config::CheckTutorial_1());
    engine::Destroy(&play->gameObject());
    Headless::Step();
    EXPECT_FALSE(GamePlayManager::instance);
    EXPECT_FALSE(Config::CheckTutorial_1());
}

TEST_F(ControllerTest, TakesOneHintPerSuccessAndClearsThePointer) {
    Build(7);
    int hints = Config::GetCount_ItemHelp(game::ITEMHELP_TYPE::SUGGEST);
    play->SetSuggestSuccess();
    EXPECT_EQ(Config::GetCount_ItemHelp(game::ITEMHELP_TYPE::SUGGEST), hints - 1);
    play->handGuild = engine::GameObject::Create("HandGuide2");
    play->timeAutoSuggest_Shuffle = 8;
    play->isShowAutoSuggest_Shuffle = true;
    play->HideTut_HandGuide();
    Headless::Step();
    EXPECT_FALSE(play->handGuild);
    EXPECT_EQ(play->timeAutoSuggest_Shuffle, 0.0f);
    EXPECT_FALSE(play->isShowAutoSuggest_Shuffle);
}

}  // namespace

namespace {

struct TransitionCase {
    const char* name;
    GAME_STATE from;
    void (*event)(GamePlayManager&);
    GAME_STATE to;
};

class StateTableTest : public ControllerTest,
                       public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(StateTableTest, EachEventMovesTheStateAsTheTableSays) {
    const TransitionCase& c = GetParam();
    Build(6);
    Headless::Step();
    Config::gameState = c.from;
    c.event(*play);
    EXPECT_EQ(Config::gameState, c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StateTableTest,
    ::testing::Values(
        TransitionCase{"EntranceOver", GAME_STATE::START,
                       [](GamePlayManager& p) { p.SetStartPlayingGame(); }, GAME_STATE::PLAYING},
        TransitionCase{"PauseClosed", GAME_STATE::PAUSE, [](GamePlayManager& p) { p.SetUnPause(); },
                       GAME_STATE::PLAYING},
        TransitionCase{"SpinClosed", GAME_STATE::SHOP,
                       [](GamePlayManager& p) { p.CloseShopSucces(); }, GAME_STATE::PLAYING},
        // A bare controller has no reward popup: the rewards are granted at once and play goes
        // on (with the popup the state is WIN until it is done: tests/game/rewards).
        TransitionCase{"RewardOpenedWithoutThePopup", GAME_STATE::PLAYING,
                       [](GamePlayManager& p) { p.OpenRewardPopup({}, false); },
                       GAME_STATE::PLAYING},
        TransitionCase{"RewardDone", GAME_STATE::WIN,
                       [](GamePlayManager& p) { p.SetRewardPpopup_Finished(); },
                       GAME_STATE::PLAYING},
        TransitionCase{"BoosterPopupHidden", GAME_STATE::SHOP,
                       [](GamePlayManager& p) { p.SetUnPause(); }, GAME_STATE::PLAYING},
        TransitionCase{"BoardCleared", GAME_STATE::PLAYING,
                       [](GamePlayManager& p) { p.SetGameWin(); }, GAME_STATE::WIN},
        TransitionCase{"BarFull", GAME_STATE::PLAYING, [](GamePlayManager& p) { p.SetGameLose(); },
                       GAME_STATE::LOSE},
        TransitionCase{"Revived", GAME_STATE::LOSE,
                       [](GamePlayManager& p) { p.SetRevive_Success(); }, GAME_STATE::PLAYING},
        TransitionCase{"ChestClosedChangesNothing", GAME_STATE::PLAYING,
                       [](GamePlayManager& p) { p.CloseChestPopup(); }, GAME_STATE::PLAYING},
        // The header's buttons are taken only while playing.
        TransitionCase{"PauseTapWhilePaused", GAME_STATE::PAUSE,
                       [](GamePlayManager& p) { p.TouchPause(); }, GAME_STATE::PAUSE},
        TransitionCase{"SpinTapInTheShop", GAME_STATE::SHOP,
                       [](GamePlayManager& p) { p.TouchWatchVideo(); }, GAME_STATE::SHOP},
        TransitionCase{"SpinTapAfterALoss", GAME_STATE::LOSE,
                       [](GamePlayManager& p) { p.TouchWatchVideo(); }, GAME_STATE::LOSE}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
