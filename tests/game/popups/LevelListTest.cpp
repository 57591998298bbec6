// The level list on the menu and over a paused level: locks, best stars and the current mark
// for players at levels 1, 57 and 1001, only the rows in view made, the current level scrolled
// into view; a chosen level played once, the interstitial before it, closing over a level and
// over the menu; taps and drags that cross the list's opening and its recycling.
#include <algorithm>

#include "engine/storage/Storage.h"
#include "engine/ui/RecycledGrid.h"
#include "engine/ui/ScrollRect.h"
#include "tests/game/popups/PopupsFixture.h"

namespace popupstest {
namespace {

using game::LevelPopup;

struct LevelListTest : PopupsTest {
    // Opens the list on the menu and waits until it is filled and shown.
    void OpenOnMenu() {
        StartMenu();
        Headless::Advance(1.2);  // the menu's entrance
        Tap("Canvas/BtnLevel", 0.3);
        ASSERT_TRUE(Headless::AdvanceUntil(
            [] {
                return State(LEVELS, "LevelPopup") == "open" &&
                       Fields(LEVELS, "LevelPopup")["filled"];
            },
            3));
        Headless::Advance(0.5);
    }
    static json List() { return Fields(LEVELS, "LevelPopup"); }
    static json Cell(const json& list, int level) {
        for (const json& c : list["cells"])
            if (c["level"] == level) return c;
        return {};
    }
    static engine::ui::RecycledGrid* Grid() { return LevelPopup::instance->adapter->Grid(); }
};

struct ProgressCase {
    int currLevel;
    // level, stored stars (-1: none)
    std::vector<std::pair<int, int>> stars;
    int totalStars;
};

TEST_F(LevelListTest, LocksStarsAndTheCurrentMarkFollowTheProgress) {
    const ProgressCase cases[] = {
        {1, {}, 0},
        {57, {{1, 3}, {2, 1}, {50, 2}, {56, 3}}, 9},
        {1001, {{1, 3}, {999, 2}, {1000, 1}}, 6},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.currLevel);
        testsupport::StartGameRun({.sound = false, .music = false});
        Config::SetCurrLevel(c.currLevel);
        for (auto [level, stars] : c.stars) Config::SetLevelStar(level, stars);
        OpenOnMenu();
        json list = List();
        EXPECT_EQ(list["stars"], std::to_string(c.totalStars) + "/3000");
        EXPECT_EQ(list["count"], 1000);
        // Only the rows in view (and one beyond each edge) have cells.
        EXPECT_LE(Grid()->CreatedCellCount(), 40);
        EXPECT_GE(list["cells"].size(), 16u);
        // The current level (the last one once all are won) is in view.
        const int shown = std::min(c.currLevel, 1000);
        json current = Cell(list, shown);
        ASSERT_TRUE(current.is_object()) << list.dump();
        EXPECT_TRUE(current["inView"]);
        EXPECT_EQ(current["current"], c.currLevel <= 1000);
        for (const json& cell : list["cells"]) {
            const int level = cell["level"];
            SCOPED_TRACE(level);
            EXPECT_EQ(cell["locked"], level > c.currLevel);
            EXPECT_EQ(cell["current"], level == c.currLevel);
            int expected = 0;
            for (auto [l, s] : c.stars)
                if (l == level && level < c.currLevel) expected = std::min(s, 3);
            EXPECT_EQ(cell["stars"], expected);
        }
        testsupport::EndGameRun();
    }
}

TEST_F(LevelListTest, HackModeOpensEveryLevelShowingOnlyStoredStars) {
    Config::SetCurrLevel(3);
    Config::SetLevelStar(5, 2);
    Config::isHackMode = true;
    OpenOnMenu();
    Grid()->ScrollToIndex(0);
    Headless::Step();
    json list = List();
    ASSERT_TRUE(Cell(list, 8).is_object());
    EXPECT_FALSE(Cell(list, 8)["locked"]);
    EXPECT_EQ(Cell(list, 5)["stars"], 2);
    EXPECT_EQ(Cell(list, 8)["stars"], 0);
    EXPECT_TRUE(Cell(list, 3)["current"]);
}

// A star value above three (a store written by hand) is drawn, and kept, as three.
TEST_F(LevelListTest, MoreThanThreeStarsAreDrawnAsThree) {
    Config::SetCurrLevel(9);
    engine::Storage::Current().SetString(Config::LEVELSTAR, R"(["4_7"])");
    OpenOnMenu();  // the menu's start loads the stored stars
    EXPECT_EQ(Cell(List(), 4)["stars"], 3) << "the stored level is kept, at three stars";
    auto* cell = Grid()->CellFor(3);  // level 4
    ASSERT_TRUE(cell);
    auto* item = cell->GetComponent<game::MyGridItemViewsHolder>()->itemLevel.Get();
    EXPECT_EQ(item->LitStars(), 3);
    // A cell given more than three stars directly draws three as well.
    item->SetInitItemLevel(game::InfoLevel(4, 7));
    EXPECT_EQ(item->LitStars(), 3);
    EXPECT_EQ(item->infoLevel.star, 3);
}

TEST_F(LevelListTest, ScrollingShowsLaterLevelsOnTheSameFewCells) {
    OpenOnMenu();
    const int made = Grid()->CreatedCellCount();
    Grid()->ScrollToIndex(900);
    Headless::Step();
    json list = List();
    EXPECT_TRUE(Cell(list, 901).is_object());
    EXPECT_TRUE(Cell(list, 901)["locked"]);
    EXPECT_LE(Grid()->CreatedCellCount(), made + 2 * game::LevelPopup::TOTAL_STARS / 3000 * 4);
    EXPECT_LT(list["scroll"].get<float>(), 0.2f);
}

TEST_F(LevelListTest, ClosingOnTheMenuChangesNothingButTheList) {
    Config::SetCurrLevel(4);
    OpenOnMenu();
    Tap(std::string(LEVELS) + "/popup/BtnClose", 1.0);
    EXPECT_EQ(State(LEVELS, "LevelPopup"), "closed");
    EXPECT_FALSE(LevelPopup::instance->gameObject().ActiveSelf());
    EXPECT_FALSE(Config::isSelectLevel);
    EXPECT_EQ(Scene(), game::SCENE_MENU);
    // Opened again it is filled at once and shows the current level.
    LevelPopup::instance->ShowLevelPopup();
    Headless::Advance(0.6);
    EXPECT_TRUE(Cell(List(), 4)["inView"]);
}

TEST_F(LevelListTest, ALockedLevelTakesNoTap) {
    Config::SetCurrLevel(2);
    OpenOnMenu();
    Tap(std::string(LEVEL_CELLS) + "Level6/itemLevelView", 1.0);
    EXPECT_EQ(State(LEVELS, "LevelPopup"), "open");
    EXPECT_FALSE(Config::isSelectLevel);
}

// The player drags the list while it is still opening (before it is filled): the list stays
// where the player took it instead of jumping to the current level.
TEST_F(LevelListTest, ADragDuringTheOpeningIsNotUndoneByTheFill) {
    Config::SetCurrLevel(300);
    StartMenu();
    LevelPopup::instance->ShowLevelPopup();
    ASSERT_TRUE(Headless::AdvanceUntil([] { return State(LEVELS, "LevelPopup") == "open"; }, 1));
    ASSERT_FALSE(List()["filled"]);
    auto centre = testsupport::CentreOf(std::string(LEVELS) + "/popup/Content/List");
    ASSERT_TRUE(centre);
    Headless::Down(*centre);
    Headless::Step();
    for (int i = 1; i <= 10; ++i) {
        Headless::Move({centre->x, centre->y - 8.0f * float(i)});
        Headless::Step();
    }
    Headless::Advance(0.4);  // filled while the finger is down
    Headless::Up({centre->x, centre->y - 80});
    Headless::Advance(0.5);
    json list = List();
    EXPECT_TRUE(list["filled"]);
    EXPECT_TRUE(list["playerScrolled"]);
    EXPECT_FALSE(Cell(list, 300).is_object());
    EXPECT_TRUE(Cell(list, 1).is_object());
}

// A tap on a cell that the list recycles for another level before the tap's animation ends
// chooses nothing: the player never chose that other level.
TEST_F(LevelListTest, ATapOnACellRecycledMeanwhileChoosesNothing) {
    Config::SetCurrLevel(40);
    OpenOnMenu();
    Grid()->ScrollToIndex(0);
    Headless::Step();
    ASSERT_TRUE(testsupport::TapPath(std::string(LEVEL_CELLS) + "Level2/itemLevelView"));
    Grid()->ScrollToIndex(24);  // the cell of level 2 now shows a later level
    Headless::Advance(1.0);
    EXPECT_EQ(State(LEVELS, "LevelPopup"), "open");
    EXPECT_FALSE(Config::isSelectLevel);
}

TEST_F(LevelListTest, AChosenLevelIsPlayedOnceAfterTheInterstitial) {
    adsMode = HouseAdsMode::Ready;
    StartPlay(5);
    OpenPause();
    Tap(std::string(PAUSE_CONTENT) + "BtnLevels", 1.0);
    EXPECT_EQ(Config::gameState, GAME_STATE::PAUSE);
    ASSERT_TRUE(Headless::AdvanceUntil([] { return bool(List()["filled"]); }, 2));
    Headless::Advance(0.3);
    Grid()->ScrollToIndex(0);
    Headless::Step();
    Tap(std::string(LEVEL_CELLS) + "Level3/itemLevelView", 1.0);
    // The interstitial is up; the scene changes only from its completion.
    ASSERT_TRUE(InterstitialShowing());
    EXPECT_TRUE(Config::isSelectLevel);
    EXPECT_EQ(Config::currSelectLevel, 3);
    EXPECT_EQ(Play()->level, 5);
    CloseInterstitial();
    ASSERT_TRUE(Headless::AdvanceUntil([] { return Play() && Play()->level == 3; }, 2));
    EXPECT_FALSE(Config::isSelectLevel);
    ASSERT_TRUE(WaitPlaying());
    EXPECT_EQ(Config::GetCurrLevel(), 5);  // choosing unlocks nothing
    // The next start of "Play" plays the stored level again.
    engine::SceneManager::LoadScene(game::SCENE_PLAY);
    ASSERT_TRUE(Headless::AdvanceUntil([] { return Play() && Play()->level == 5; }, 2));
}

TEST_F(LevelListTest, WithNoInterstitialTheChosenLevelLoadsAtOnce) {
    StartMenu();
    Config::SetCurrLevel(2);
    LevelPopup::instance->ShowLevelPopup();
    ASSERT_TRUE(Headless::AdvanceUntil([] { return bool(List()["filled"]); }, 2));
    Headless::Advance(0.5);
    Tap(std::string(LEVEL_CELLS) + "Level1/itemLevelView", 1.0);
    ASSERT_TRUE(Headless::AdvanceUntil([] { return Play() != nullptr; }, 1));
    EXPECT_EQ(Play()->level, 1);
}

TEST_F(LevelListTest, ClosingOverAPausedLevelResumesIt) {
    StartPlay(3);
    OpenPause();
    Tap(std::string(PAUSE_CONTENT) + "BtnLevels", 1.0);
    EXPECT_EQ(State(PAUSE, "PausePopup2"), "closed");
    ASSERT_TRUE(Headless::AdvanceUntil([] { return State(LEVELS, "LevelPopup") == "open"; }, 2));
    EXPECT_EQ(Config::gameState, GAME_STATE::PAUSE);
    Headless::Advance(0.5);
    Tap(std::string(LEVELS) + "/popup/BtnClose", 1.0);
    EXPECT_EQ(State(LEVELS, "LevelPopup"), "closed");
    EXPECT_EQ(Config::gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(Play()->level, 3);
}

}  // namespace
}  // namespace popupstest
