// The bar: where taken tiles go, triples, the voices, the loss and the win.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "BoardScenario.h"
#include "engine/automation/Inspector.h"
#include "engine/core/Log.h"
#include "tests/support/TapPath.h"

namespace boardtest {
namespace {

using game::Config;

struct BoardBarTest : BoardScenario {
    // Seconds since frame `from`.
    static double Since(int64_t from) {
        return double(engine::Time::FrameCount() - from) * engine::Headless::FixedStep();
    }
    // One floor of 21 free tiles: seven pictures, one triple each.
    void StartSevenTriples() {
        StartLevel(2, MakeLevel({{{0, 0}, Block(-3, -1, 7, 3)}}, {1, 2, 3, 4, 5, 6, 7}));
        WaitForPlay();
    }
    // Taps a free tile of each picture in `pictures`, in order, each landing before the next.
    void TakeAndLand(std::initializer_list<int> pictures) {
        for (int p : pictures) {
            ItemTile* t = FreeTileOf(p);
            ASSERT_NE(t, nullptr) << "no free tile of picture " << p;
            TapAndLand(t);
        }
    }
};

struct InsertCase {
    std::vector<int> bar;  // pictures taken first, in order
    int next;
    std::vector<int> after;
};

class BoardInsertTest : public BoardBarTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(BoardInsertTest, ATakenTileStandsRightAfterTheLastOfItsPicture) {
    StartSevenTriples();
    for (int p : GetParam().bar) TakeAndLand({p});
    TakeAndLand({GetParam().next});
    engine::Headless::Advance(0.05);
    EXPECT_EQ(Board()->BarPictures(), GetParam().after);
    // Every slot stands at its place after the slide (after a triple: 0.3 s, then 0.2 s).
    engine::Headless::Advance(0.6);
    for (size_t i = 0; i < Board()->listItemSlots.size(); ++i)
        EXPECT_NEAR(Board()->listItemSlots[i]->transform().LocalPosition().x, 1.2f * (i - 2.7f),
                    1e-4);
}

INSTANTIATE_TEST_SUITE_P(Insertion, BoardInsertTest,
                         ::testing::Values(InsertCase{{1, 2, 3}, 2, {1, 2, 2, 3}},
                                           InsertCase{{1, 2}, 3, {1, 2, 3}},
                                           InsertCase{{1, 1, 2}, 1, {2}},  // triple leaves
                                           InsertCase{{2, 1, 2, 3}, 1, {2, 2, 1, 1, 3}}));

// The bar closes up at two speeds: an added tile makes room at once (the slide starts 0.01 s
// after the add), a triple leaves its gap until it has vanished (the slide starts 0.3 s after
// the triple); each slide takes 0.2 s.
TEST_F(BoardBarTest, TheBarMakesRoomAtOnceForATileButClosesATriplesGapOnlyAfterItVanished) {
    StartSevenTriples();
    TakeAndLand({1, 1, 2});
    engine::Ref<game::ItemTileSlot> two = Board()->listItemSlots[2];
    auto x = [&] { return two->transform().LocalPosition().x; };
    const float place0 = 1.2f * (0 - 2.7f), place2 = 1.2f * (2 - 2.7f), place3 = 1.2f * (3 - 2.7f);
    ASSERT_NEAR(x(), place2, 1e-4);

    engine::Ref<ItemTile> third(FreeTileOf(1));
    Tap(third.Get());  // goes in at place 2: the 2 makes room
    EXPECT_EQ(Board()->BarPictures(), (std::vector<int>{1, 1, 1, 2}));
    engine::Headless::Advance(0.05);
    EXPECT_GT(x(), place2 + 0.1f) << "on its way already";
    ASSERT_TRUE(engine::Headless::AdvanceUntil(
        [&] { return third->itemTileState == ITEMTILE_STATE::SLOT; }, 1));
    EXPECT_NEAR(x(), place3, 1e-4);

    // The triple vanishes; the 2 keeps its place for 0.3 s, then slides in 0.2 s.
    const int64_t triple = engine::Time::FrameCount();
    while (Since(triple) < 0.28) {
        engine::Headless::Step();
        ASSERT_NEAR(x(), place3, 1e-4) << Since(triple) << " s after the triple";
    }
    engine::Headless::Advance(0.12);
    EXPECT_LT(x(), place3 - 0.1f) << "sliding";
    EXPECT_GT(x(), place0 + 0.1f);
    engine::Headless::Advance(0.15);
    EXPECT_NEAR(x(), place0, 1e-4);
}

TEST_F(BoardBarTest, ATripleIsFoundWhenItsFirstTileLandsAndAllThreeVanishTogether) {
    StartSevenTriples();
    TakeAndLand({5});
    std::vector<engine::Ref<ItemTile>> three{FreeTileOf(1, 0), FreeTileOf(1, 1), FreeTileOf(1, 2)};
    for (auto& t : three) Tap(t.Get());
    // The first landing finds the triple while the other two still fly.
    ASSERT_TRUE(engine::Headless::AdvanceUntil(
        [&] { return three[0]->itemTileState == ITEMTILE_STATE::SLOT; }, 1));
    EXPECT_EQ(Board()->BarPictures(), std::vector<int>{5});
    EXPECT_EQ(three[2]->itemTileState, ITEMTILE_STATE::MOVE_TO_SLOT);
    engine::Headless::Advance(0.35);
    for (auto& t : three) EXPECT_FALSE(t) << "all three are gone";
    EXPECT_EQ(Board()->listCheckUndo_ItemTileSlots.size(), 1u);
    EXPECT_EQ(PlaysOf("Audio/free_block").size(), 1u);
    EXPECT_EQ(Config::gameState, GAME_STATE::PLAYING) << "the later landings only check the loss";
}

TEST_F(BoardBarTest, ATileKeepsItsInspectionIdFromTheFloorToTheBar) {
    StartSevenTriples();
    ItemTile* tile = FreeTileOf(4);
    ASSERT_NE(tile, nullptr);
    const std::string floorPath = tile->gameObject().Path();
    std::optional<nlohmann::json> onFloor = testsupport::FindInScene(floorPath);
    ASSERT_TRUE(onFloor.has_value());
    const uint64_t id = (*onFloor)["id"].get<uint64_t>();
    TapAndLand(tile);
    nlohmann::json scene = engine::Inspector::DescribeScene();
    const nlohmann::json* inBar = nullptr;
    for (const nlohmann::json& object : scene["objects"])
        if (object.value("id", uint64_t(0)) == id) inBar = &object;
    ASSERT_NE(inBar, nullptr) << "the tile is listed under the same id";
    EXPECT_NE((*inBar)["path"].get<std::string>(), floorPath) << "it moved into a bar slot";
    EXPECT_EQ((*inBar)["fields"]["ItemTile"]["state"], "SLOT");
}

// What a driver waits on: "busy" while the floors slide in, while a tile flies into the bar,
// and while a triple vanishes and the bar closes its gap; false once all is at rest.
TEST_F(BoardBarTest, TheBoardIsBusyWhileTilesMoveAndSaysSoInTheSceneDescription) {
    auto published = [] {
        std::optional<nlohmann::json> entry =
            testsupport::FindInScene(Board()->gameObject().Path());
        return entry ? (*entry)["fields"]["GameLevelManager"]["busy"] : nlohmann::json();
    };
    StartLevel(2, MakeLevel({{{0, 0}, Block(-3, -1, 7, 3)}}, {1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(Board()->IsBusy()) << "the floors slide in";
    EXPECT_EQ(published(), true);
    WaitForPlay();
    ASSERT_TRUE(engine::Headless::AdvanceUntil([] { return !Board()->IsBusy(); }, 1));
    EXPECT_EQ(published(), false);

    Tap(FreeTileOf(1));
    EXPECT_TRUE(Board()->IsBusy()) << "a tile flies in";
    ASSERT_TRUE(engine::Headless::AdvanceUntil([] { return !Board()->IsBusy(); }, 1));
    EXPECT_EQ(Board()->listItemSlots[0]->itemTile->itemTileState, ITEMTILE_STATE::SLOT);

    TakeAndLand({1});
    ASSERT_TRUE(engine::Headless::AdvanceUntil([] { return !Board()->IsBusy(); }, 1));
    Tap(FreeTileOf(2));
    TakeAndLand({1});  // the triple of 1s vanishes; the 2 waits to slide to place 0
    const int64_t tripleFrame = engine::Time::FrameCount();
    EXPECT_TRUE(Board()->IsBusy());
    ASSERT_TRUE(engine::Headless::AdvanceUntil([] { return !Board()->IsBusy(); }, 2));
    EXPECT_GE(Since(tripleFrame), 0.3 + 0.2 - 0.02) << "the gap's slide is part of it";
    EXPECT_EQ(Board()->BarPictures(), (std::vector<int>{2}));
    EXPECT_NEAR(Board()->listItemSlots[0]->transform().LocalPosition().x,
                game::ItemTileSlot::PlacePosition(0).x, 1e-4);
    EXPECT_EQ(published(), false);
}

TEST_F(BoardBarTest, VoicesCheerOnTheFirstAndEveryThirdTripleAfterAndWarnAtSixTiles) {
    StartSevenTriples();
    for (int p : {1, 2, 3, 4}) {
        TakeAndLand({p, p, p});
        engine::Headless::Advance(0.4);
    }
    std::vector<int> cheers = Voices();
    ASSERT_EQ(cheers.size(), 2u) << "triples 1 and 4";
    for (int v : cheers) EXPECT_TRUE(v == 1 || v == 2) << v;
    Recorder().Clear();
    TakeAndLand({5, 6, 7, 5, 6});
    EXPECT_TRUE(Voices().empty());
    TakeAndLand({7});
    ASSERT_EQ(Voices().size(), 1u) << "the landing that leaves six tiles warns";
    EXPECT_TRUE(Voices()[0] >= 3 && Voices()[0] <= 5);
}

TEST_F(BoardBarTest, AFullBarWithoutATripleLosesOneSecondAfterTheSeventhLanding) {
    StartSevenTriples();
    engine::LogCapture log;
    TakeAndLand({1, 2, 3, 4, 5, 6});
    EXPECT_TRUE(PlaysOf("Audio/no_more_move").empty());
    // The seventh follows at once, while the check the sixth landing started still waits:
    // that one has nothing to declare, the seventh landing's own check decides.
    TakeAndLand({7});
    int64_t landed = engine::Time::FrameCount();
    ASSERT_EQ(PlaysOf("Audio/no_more_move").size(), 1u);
    EXPECT_EQ(PlaysOf("Audio/no_more_move")[0].frame, landed);

    // A tap on a full bar is refused and the tile stays.
    ItemTile* refused = FreeTileOf(1);
    Tap(refused);
    EXPECT_TRUE(log.Contains("Chua the chuyen xuong slot"));
    EXPECT_EQ(refused->itemTileState, ITEMTILE_STATE::FLOOR);

    engine::Headless::AdvanceUntil([] { return Config::gameState == GAME_STATE::LOSE; }, 2);
    EXPECT_EQ(Config::gameState, GAME_STATE::LOSE);
    EXPECT_NEAR(double(engine::Time::FrameCount() - landed) * engine::Headless::FixedStep(), 1.0,
                0.035);
    EXPECT_EQ(log.Count("GAME OVER"), 1);
}

TEST_F(BoardBarTest, ASeventhTileThatCompletesATripleIsNoLoss) {
    StartSevenTriples();
    TakeAndLand({1, 1, 2, 2, 3, 3});
    TakeAndLand({2});
    engine::Headless::Advance(1.5);
    EXPECT_TRUE(PlaysOf("Audio/no_more_move").empty());
    EXPECT_EQ(Config::gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(Board()->BarPictures(), (std::vector<int>{1, 1, 3, 3}));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(Board()->listItemSlots[i]->transform().LocalPosition().x, 1.2f * (i - 2.7f),
                    1e-4)
            << "the four close up";
}

TEST_F(BoardBarTest, TheLastTripleSoundsTheClearAtOnceAndWinsHalfASecondLater) {
    StartLevel(2, MakeLevel({{{0, 0}, Block(-1, 0, 3, 2)}}, {1, 2}));
    WaitForPlay();
    engine::LogCapture log;
    TakeAndLand({1, 1, 1, 2, 2});
    EXPECT_TRUE(PlaysOf("Audio/blockClear").empty()) << "the board is not empty yet";
    TakeAndLand({2});
    int64_t landed = engine::Time::FrameCount();
    ASSERT_EQ(PlaysOf("Audio/blockClear").size(), 1u);
    EXPECT_EQ(PlaysOf("Audio/blockClear")[0].frame, landed);
    engine::Headless::AdvanceUntil([] { return Config::gameState == GAME_STATE::WIN; }, 2);
    EXPECT_NEAR(double(engine::Time::FrameCount() - landed) * engine::Headless::FixedStep(), 0.5,
                0.035);
    EXPECT_EQ(log.Count("GAME WIN"), 1);
    EXPECT_EQ(Config::GetCurrLevel(), 3) << "the controller unlocks the next level";
}

}  // namespace
}  // namespace boardtest
