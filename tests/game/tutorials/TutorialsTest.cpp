// The booster introductions of levels 2, 3 and 4 played through taps on the level screen: each
// shown at its moment with its button in front of its overlay and the pointer on it, tiles held
// meanwhile, the pause still at hand and the score standing still, ended by the booster's tap
// and stored, never shown again; a level left while one shows brings it back on the next attempt;
// a tap that cannot end it (none left) leaves it on screen; an undo during the tile's flight.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/Headless.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/Renderer.h"
#include "game/board/GameLevelManager.h"
#include "game/board/ItemTile.h"
#include "game/builders/start/GameStart.h"
#include "game/data/Config.h"
#include "game/play/GamePlayManager.h"
#include "game/play/StarGroup.h"
#include "game/ui/QNUIButton.h"
#include "tests/support/GameRun.h"
#include "tests/support/TapPath.h"

namespace {

using engine::Headless;
using game::Config;
using game::GAME_STATE;
using game::GameLevelManager;
using game::GamePlayManager;
using game::ITEMHELP_TYPE;
using game::ItemTile;
using game::ITEMTILE_STATE;
using nlohmann::json;

const std::string SMALL_LEVEL =
    std::string(TILE_SOURCE_DIR) + "/tests/game/play/fixtures/small.tmj";
const std::string FOOTER = "Canvas/Footer/";
const std::string HAND = "Canvas/HandGuideLayer/HandGuide2";
const char* const BUY = "Canvas/BuyItemPopup/popup/Content/BtnBuy";
const char* const CLOSE = "Canvas/BuyItemPopup/popup/BtnClose";

// One introduction: its level, flag, booster, button and overlay.
struct Introduction {
    int level;
    const char* flag;
    ITEMHELP_TYPE booster;
    const char* button;
    const char* overlay;
    bool atStart;  // shown when play starts (else with the first tile put into the bar)
};

void PrintTo(const Introduction& intro, std::ostream* out) {
    *out << intro.flag;
}

const Introduction UNDO_INTRO{2, "tut_2", ITEMHELP_TYPE::UNDO, "BtnUndo", "Tut2Overlay", false};
const Introduction HINT_INTRO{3,   "tut_3", ITEMHELP_TYPE::SUGGEST, "BtnSuggest", "Tut3Overlay",
                              true};
const Introduction SHUFFLE_INTRO{4,   "tut_4", ITEMHELP_TYPE::SHUFFLE, "BtnShuffle", "Tut4Overlay",
                                 true};

struct TutorialsTest : ::testing::Test {
    // Plays the small fixture level as `level` on a fresh install, with these boosters.
    void Start(int level, int undo = 3, int hint = 4, int shuffle = 4) {
        testsupport::StartGameRun({.width = 540, .height = 960, .sound = false, .music = false});
        engine::Renderer::Install();
        Config::SetCount_ItemHelp(ITEMHELP_TYPE::UNDO, undo);
        Config::SetCount_ItemHelp(ITEMHELP_TYPE::SUGGEST, hint);
        Config::SetCount_ItemHelp(ITEMHELP_TYPE::SHUFFLE, shuffle);
        if (spinTakenToday) Config::SetSpin_LastTime();
        game::RegisterGameScenes();
        game::GameStartOptions options;
        options.level = level;
        options.levelFile = SMALL_LEVEL;
        options.seed = 11;
        ASSERT_TRUE(game::StartGame(options));
        Headless::Step();
        WaitForPlay();
    }
    // Runs until play has started on the (new) level screen and its buttons are in.
    static void WaitForPlay() {
        ASSERT_TRUE(Headless::AdvanceUntil(
            [] {
                // Level 5's first start may open the spin wheel at once (SHOP).
                return Play() && (Config::gameState == GAME_STATE::PLAYING ||
                                  Config::gameState == GAME_STATE::SHOP);
            },
            5));
        Headless::Advance(0.5);
    }
    // Loads the level screen anew on the same store, as a replay does.
    static void Replay() {
        Play()->SetReplayGame();
        Headless::Step();
        WaitForPlay();
    }
    void TearDown() override {
        Config::SetClockOffset(0);
        testsupport::EndGameRun();
    }
    // The video-paid spin of the day was already taken when the run starts.
    bool spinTakenToday = false;

    static GamePlayManager* Play() { return GamePlayManager::instance.Get(); }
    static GameLevelManager* Board() { return GameLevelManager::instance.Get(); }
    static int Count(ITEMHELP_TYPE type) { return Config::GetCount_ItemHelp(type); }
    static json Tutorial() {
        auto entry = testsupport::FindInScene("GamePlayManager");
        return entry ? (*entry)["fields"]["GamePlayManager"]["tutorial"] : json();
    }
    static bool Active(const std::string& path) {
        auto entry = testsupport::FindInScene(path);
        return entry && entry->value("active", true);
    }
    static const engine::FrameRecording& Drawn() {
        Headless::Step();
        return engine::Renderer::Recording()->Last();
    }
    // Taps and waits until the button's animation has ended and its handler ran.
    static void Tap(const std::string& path) {
        ASSERT_TRUE(testsupport::TapPath(path));
        Headless::Advance(0.6);
    }
    static ItemTile* AFreeTile() {
        for (auto& floor : Board()->listFloors)
            for (int i = 0; i < floor->transform().ChildCount(); ++i)
                if (auto* t = floor->transform().GetChild(i)->gameObject().GetComponent<ItemTile>())
                    if (t->itemTileState == ITEMTILE_STATE::FLOOR && t->GetTouch_Avaiable())
                        return t;
        return nullptr;
    }
    // Taps a free tile; whether it left the board.
    static bool TapATile() {
        ItemTile* tile = AFreeTile();
        if (!tile) return false;
        engine::Ref<ItemTile> ref(tile);
        EXPECT_TRUE(testsupport::TapPath(tile->gameObject().Path()));
        Headless::Advance(0.8);
        return ref && ref->itemTileState != ITEMTILE_STATE::FLOOR;
    }
    // Brings the introduction on screen: at the start, or with the first tile taken.
    static void BringOn(const Introduction& intro) {
        if (intro.atStart) return;
        EXPECT_TRUE(Tutorial()["showing"].is_null()) << "nothing shows before the first tile";
        ASSERT_TRUE(TapATile());
    }
};

class EachIntroduction : public TutorialsTest,
                         public ::testing::WithParamInterface<Introduction> {};

TEST_P(EachIntroduction, ShowsWithItsButtonInFrontHoldsTheBoardAndEndsWithTheBoosterOnce) {
    const Introduction& c = GetParam();
    Start(c.level);
    BringOn(c);
    json tutorial = Tutorial();
    EXPECT_EQ(tutorial["showing"], c.flag);
    EXPECT_EQ(tutorial["hand"], c.button);
    EXPECT_EQ(tutorial["flags"][c.flag], false);
    for (const char* overlay : {"Tut2Overlay", "Tut3Overlay", "Tut4Overlay"})
        EXPECT_EQ(Active(FOOTER + overlay), overlay == std::string(c.overlay)) << overlay;

    // The button, then the pointer, draw in front of the overlay; the overlay over the board,
    // the footer and the other buttons.
    const engine::FrameRecording& shot = Drawn();
    const std::string button = FOOTER + c.button, overlay = FOOTER + c.overlay;
    EXPECT_TRUE(shot.DrawnAbove(button, overlay)) << shot.Describe();
    EXPECT_TRUE(shot.DrawnAbove(HAND, button)) << shot.Describe();
    for (const char* other : {"BtnUndo", "BtnSuggest", "BtnShuffle"})
        if (other != std::string(c.button)) {
            EXPECT_TRUE(shot.DrawnAbove(overlay, FOOTER + other)) << other;
        }
    EXPECT_TRUE(shot.DrawnAbove(overlay, "Canvas/Header/LevelPill"));
    ItemTile* tile = AFreeTile();
    ASSERT_TRUE(tile);
    auto tileCentre = testsupport::CentreOf(tile->gameObject().Path());
    ASSERT_TRUE(tileCentre);
    EXPECT_EQ(shot.TopmostAt(*tileCentre)->path, overlay) << "the board is dimmed";

    // Tiles are held, the score stands; the pause button still pauses, and play comes back
    // to the introduction, pointer and all.
    const int barBefore = int(Board()->BarPictures().size());
    EXPECT_FALSE(TapATile()) << "a tile was taken during the introduction";
    Tap("Canvas/Header/BtnPause");
    Headless::Advance(0.5);
    EXPECT_EQ(Config::gameState, GAME_STATE::PAUSE);
    Tap("Canvas/PausePopup2/popup/Content/BtnContinue");
    Headless::Advance(1);
    EXPECT_EQ(Config::gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(Tutorial()["hand"], c.button);
    Headless::Advance(12);
    EXPECT_EQ(int(Board()->BarPictures().size()), barBefore);
    EXPECT_EQ(Play()->starGroup->score, 100.0f);
    EXPECT_EQ(Tutorial()["showing"], c.flag);

    // The booster's tap ends it: the flag is stored, the overlay and pointer go, the button
    // stands where it stood, and the booster was used.
    const int owned = Count(c.booster);
    Tap(button);
    Headless::Advance(1);
    tutorial = Tutorial();
    EXPECT_TRUE(tutorial["showing"].is_null());
    EXPECT_TRUE(tutorial["hand"].is_null());
    EXPECT_EQ(tutorial["flags"][c.flag], true);
    EXPECT_FALSE(Active(overlay));
    EXPECT_FALSE(testsupport::FindInScene(HAND));
    EXPECT_EQ(Count(c.booster), owned - 1);
    EXPECT_EQ(Play()->BoosterButton(game::ITEMHELP_TYPE::UNDO)->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(Play()->BoosterButton(game::ITEMHELP_TYPE::SUGGEST)->transform().GetSiblingIndex(),
              1);
    EXPECT_EQ(Play()->BoosterButton(game::ITEMHELP_TYPE::SHUFFLE)->transform().GetSiblingIndex(),
              2);

    // Play goes on as on every level: tiles are taken and the score drains after its grace.
    EXPECT_TRUE(TapATile());
    Headless::Advance(8);
    EXPECT_LT(Play()->starGroup->score, 100.0f);
    EXPECT_TRUE(Tutorial()["showing"].is_null()) << "shown once";

    // Never again for this player, also with tiles put into the bar.
    Replay();
    EXPECT_TRUE(TapATile());
    EXPECT_TRUE(Tutorial()["showing"].is_null());
    EXPECT_FALSE(Active(overlay));
}

INSTANTIATE_TEST_SUITE_P(Boosters, EachIntroduction,
                         ::testing::Values(UNDO_INTRO, HINT_INTRO, SHUFFLE_INTRO),
                         [](const auto& info) { return std::string(info.param.button); });

// Leaving the level while an introduction shows keeps its flag unset: the next attempt shows
// it again at its own moment, and until then its tiles take taps as usual.
TEST_P(EachIntroduction, ALevelLeftWhileItShowsShowsItAgainNextTime) {
    const Introduction& c = GetParam();
    Start(c.level);
    BringOn(c);
    ASSERT_EQ(Tutorial()["showing"], c.flag);
    Replay();
    EXPECT_EQ(Tutorial()["flags"][c.flag], false);
    if (c.atStart)
        EXPECT_EQ(Tutorial()["showing"], c.flag) << "shown again as play starts";
    else
        EXPECT_TRUE(Tutorial()["showing"].is_null()) << "not before the first tile";
    BringOn(c);
    EXPECT_EQ(Tutorial()["showing"], c.flag);
    EXPECT_EQ(Tutorial()["hand"], c.button);
    EXPECT_TRUE(Active(FOOTER + c.overlay));
}

// With none of the booster left, its tap opens the purchase popup over the introduction, which
// stays with its pointer; once one is bought, the next tap ends it.
TEST_P(EachIntroduction, WithNoneLeftThePurchasePopupOpensAndTheIntroductionStays) {
    const Introduction& c = GetParam();
    Start(c.level, c.booster == ITEMHELP_TYPE::UNDO ? 0 : 3,
          c.booster == ITEMHELP_TYPE::SUGGEST ? 0 : 4, c.booster == ITEMHELP_TYPE::SHUFFLE ? 0 : 4);
    Config::SetCoin(100);
    BringOn(c);
    Tap(FOOTER + c.button);
    EXPECT_EQ(Config::gameState, GAME_STATE::SHOP);
    Headless::Advance(1.2);  // the buy and close buttons come in
    EXPECT_EQ(Tutorial()["showing"], c.flag);
    EXPECT_EQ(Tutorial()["hand"], c.button) << "the pointer stays on its button";
    EXPECT_TRUE(engine::Renderer::Recording()->Last().DrawnAbove(BUY, FOOTER + c.overlay));
    Tap(BUY);
    Tap(CLOSE);
    Headless::Advance(1);
    ASSERT_EQ(Config::gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(Tutorial()["showing"], c.flag);
    EXPECT_FALSE(TapATile()) << "tiles are still held";

    Tap(FOOTER + c.button);
    Headless::Advance(1);
    EXPECT_TRUE(Tutorial()["showing"].is_null());
    EXPECT_EQ(Tutorial()["flags"][c.flag], true);
    EXPECT_EQ(Count(c.booster), 0);
}

// The undo is tapped while the tile that brought the introduction is still flying to the bar:
// the tile goes home, no triple or loss follows, and the introduction is done.
TEST_F(TutorialsTest, AnUndoDuringTheTilesFlightEndsTheUndoIntroduction) {
    Start(2);
    ItemTile* tile = AFreeTile();
    ASSERT_TRUE(tile);
    engine::Ref<ItemTile> ref(tile);
    ASSERT_TRUE(testsupport::TapPath(tile->gameObject().Path()));
    ASSERT_EQ(ref->itemTileState, ITEMTILE_STATE::MOVE_TO_SLOT);
    ASSERT_EQ(Tutorial()["showing"], "tut_2");
    Play()->TouchUndo();
    Headless::Advance(1.5);
    EXPECT_EQ(ref->itemTileState, ITEMTILE_STATE::FLOOR);
    EXPECT_TRUE(Board()->BarPictures().empty());
    EXPECT_EQ(Config::gameState, GAME_STATE::PLAYING);
    EXPECT_TRUE(Tutorial()["showing"].is_null());
    EXPECT_TRUE(Config::GetTut_2_Finished());
    EXPECT_TRUE(TapATile());
}

// Level 1's tile tutorial and the booster introductions never meet, and a level past 4 shows
// none of them.
TEST_F(TutorialsTest, NoBoosterIntroductionOnOtherLevels) {
    for (int level : {1, 5, 9}) {
        SCOPED_TRACE(level);
        Start(level);
        EXPECT_TRUE(Tutorial()["showing"].is_null());
        for (const char* overlay : {"Tut2Overlay", "Tut3Overlay", "Tut4Overlay"})
            EXPECT_FALSE(Active(FOOTER + overlay));
        TearDown();
    }
}

// Level 5's first start opens the wheel when a spin is offered, and stores that it did: a
// replay does not open it again. Without a spin on offer it stays shut and nothing is stored,
// so a start on a later day, with the spin back, still opens it once.
TEST_F(TutorialsTest, LevelFiveOpensTheWheelOnceWhenASpinIsOffered) {
    const std::string wheel = "Canvas/SpinPopup";
    auto flag = [] { return Tutorial()["flags"]["TUT_TOUCHSPIN_LEVEL5"]; };

    Start(5);
    EXPECT_EQ(Config::gameState, GAME_STATE::SHOP);
    EXPECT_TRUE(Active(wheel));
    EXPECT_EQ(flag(), true);
    Replay();
    EXPECT_EQ(Config::gameState, GAME_STATE::PLAYING);
    EXPECT_FALSE(Active(wheel)) << "the wheel is offered once";
    TearDown();

    spinTakenToday = true;
    Start(5);
    EXPECT_EQ(Config::gameState, GAME_STATE::PLAYING);
    EXPECT_FALSE(Active(wheel));
    EXPECT_EQ(flag(), false);
    Config::SetClockOffset(Config::TIME_SPIN + 1);  // the next day: the spin is back
    ASSERT_TRUE(Config::CheckSpinAvaiable());
    Replay();
    EXPECT_EQ(Config::gameState, GAME_STATE::SHOP);
    EXPECT_TRUE(Active(wheel));
    EXPECT_EQ(flag(), true);
}

}  // namespace
