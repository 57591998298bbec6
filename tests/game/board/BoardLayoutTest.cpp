// Reading the floors, dealing the pictures, level 1's extra triple, and the entrance.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "BoardScenario.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/RecordingRenderBackend.h"

namespace boardtest {
namespace {

using game::Config;
using game::LevelCell;
using game::START_MOVE_TYPE;

using BoardLayoutTest = BoardScenario;

TEST_F(BoardLayoutTest, PlacementsRunRowByRowFromTheLowestAndNumberOnAcrossFloors) {
    // Floor 0's cells are given out of order, with an empty cell inside its bounds and a
    // negative row; floor 1 continues the running number.
    game::LevelData level = MakeLevel(
        {{{0, 0}, {{0, 1}, {-2, -1}, {1, -1}}}, {{0.6f, 0}, {{1, 0}, {-1, 0}, {0, 2}}}}, {1, 2});
    StartLevel(2, level);

    const auto& datas = Board()->listItemTileDatas;
    ASSERT_EQ(datas.size(), 6u);
    std::vector<std::tuple<int, int, int, int>> got;  // floor, x, y, indexOnMap
    for (auto& d : datas) got.emplace_back(d.floorIndex, d.posTile.x, d.posTile.y, d.indexOnMap);
    std::vector<std::tuple<int, int, int, int>> want{{0, -2, -1, 1}, {0, 1, -1, 2}, {0, 0, 1, 3},
                                                     {1, -1, 0, 4},  {1, 1, 0, 5},  {1, 0, 2, 6}};
    EXPECT_EQ(got, want);

    // The tiles stand under their holders in that order, named by creation index, at home
    // (1.2 x, 1.2 y, 800 - indexOnMap) once the entrance is over.
    WaitForPlay();
    for (size_t f = 0; f < 2; ++f) {
        engine::Transform& holder = Board()->listFloors[f]->transform();
        ASSERT_EQ(holder.ChildCount(), 3);
        for (int i = 0; i < 3; ++i) {
            auto* tile = holder.GetChild(i)->gameObject().GetComponent<ItemTile>();
            EXPECT_EQ(tile->indexShowTile, int(f) * 3 + i);
            EXPECT_EQ(tile->gameObject().Name(), std::to_string(f * 3 + i));
            engine::Vec3 p = tile->transform().LocalPosition();
            EXPECT_NEAR(p.x, 1.2f * tile->posTile.x, 1e-4);
            EXPECT_NEAR(p.y, 1.2f * tile->posTile.y, 1e-4);
            EXPECT_FLOAT_EQ(p.z, 800.0f - tile->indexOnMap);
        }
    }
    EXPECT_FALSE(Board()->gridMapGroup->ActiveSelf()) << "the grid maps are never drawn";
}

struct DealCase {
    int placements;
    int pictures;
    std::vector<int> tilesPerPicture;  // sorted counts over the pictures that appear
};

class BoardDealTest : public BoardScenario, public ::testing::WithParamInterface<DealCase> {};

TEST_P(BoardDealTest, EveryPictureComesInWholeTriplesFromTheStartOfTheRandomOrder) {
    const DealCase& c = GetParam();
    std::vector<int> pictures;
    for (int p = 1; p <= c.pictures; ++p) pictures.push_back(p);
    // One floor, 6 cells a row.
    game::LevelData level = MakeLevel({{{0, 0}, Block(-3, -3, 6, c.placements / 6)}}, pictures);
    std::set<std::set<int>> chosenSets;
    for (uint64_t seed : {1, 2, 3, 4}) {
        engine::Random::Seed(seed);
        if (play) engine::Destroy(&play->gameObject());
        if (Board()) engine::Destroy(&Board()->gameObject());
        engine::Headless::Step();
        StartLevel(2, level);
        std::map<int, int> counts;
        for (auto& d : Board()->listItemTileDatas) counts[d.itemData->Number()]++;
        std::vector<int> sizes;
        std::set<int> chosen;
        for (auto [picture, n] : counts) {
            EXPECT_EQ(n % 3, 0) << "picture " << picture;
            sizes.push_back(n);
            chosen.insert(picture);
        }
        std::sort(sizes.begin(), sizes.end());
        EXPECT_EQ(sizes, c.tilesPerPicture) << "seed " << seed;
        chosenSets.insert(chosen);
    }
    if (c.placements / 3 < c.pictures) {
        EXPECT_GT(chosenSets.size(), 1u) << "which pictures are used changes from play to play";
    }
}

INSTANTIATE_TEST_SUITE_P(Deals, BoardDealTest,
                         ::testing::Values(DealCase{18, 10, {3, 3, 3, 3, 3, 3}},
                                           DealCase{36, 5, {6, 6, 6, 9, 9}},
                                           DealCase{18, 6, {3, 3, 3, 3, 3, 3}}));

// Refused boards deal nothing and never reach PLAYING: neither won nor lost, whatever the
// player does. A board without tiles would otherwise play forever, since the win is looked
// for only after a triple.
TEST_F(BoardLayoutTest, ABoardWithNoTilesOrANonTripleCountDealsNothingAndNeverPlays) {
    struct Case {
        const char* name;
        std::vector<game::LevelCell> cells;
        const char* logged;
    };
    const Case cases[] = {
        {"four placements", Block(0, 0, 4, 1), "Số phần tử phải là x3: 4"},
        {"no placements", {}, "level has no tiles on any floor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        StartLevel(2, MakeLevel({{{0, 0}, c.cells}}, {1, 2}));
        engine::Headless::Advance(3);
        EXPECT_EQ(log.Count(c.logged), 1) << ::testing::PrintToString(log.Lines());
        EXPECT_EQ(Board()->CountTilesOnBoard(), 0);
        EXPECT_EQ(Config::gameState, GAME_STATE::START);
        TearDown();
        SetUp();
    }
}

TEST_F(BoardLayoutTest, LevelOneAddsATripleOfOnePictureOnFloorOneEveryPlay) {
    Config::SetTut_1_Finished();  // after the tutorial they are ordinary tiles
    StartLevel(1);
    const auto& datas = Board()->listItemTileDatas;
    ASSERT_GE(datas.size(), 3u);
    int own = int(datas.size()) - 3;
    EXPECT_EQ(own % 3, 0);
    for (int k = 0; k < 3; ++k) {
        const auto& d = datas[size_t(own + k)];
        EXPECT_EQ(d.floorIndex, 1);
        EXPECT_EQ(d.indexOnMap, 100 + k);
        EXPECT_EQ(d.posTile, game::TUTORIAL_CELLS[k]);
        EXPECT_EQ(d.itemData, datas[size_t(own)].itemData);
    }
    WaitForPlay();
    EXPECT_TRUE(Board()->listItemTile_Tutorials.empty());
    for (ItemTile* t : BoardTiles()) EXPECT_FALSE(t->isTileTutorial);
    EXPECT_EQ(TileAt(1, {0, 0})->CurrentLayer(), "Floor2");
}

TEST_F(BoardLayoutTest, EntranceSlidesEachFloorInFromItsSideWithOneSoundPerFloorWithTiles) {
    // Five floors stacked on one triple each, floor 2 left empty.
    std::vector<FloorSpec> floors;
    for (int f = 0; f < 5; ++f)
        floors.push_back({{0, 0}, f == 2 ? std::vector<LevelCell>{} : Block(-1, 0, 3, 1)});
    StartLevel(2, MakeLevel(floors, {1, 2, 3, 4}));

    // Floors 0 and 4 share a side; the first four come from four different sides.
    const auto& sides = Config::listStartMoveType;
    ASSERT_EQ(sides.size(), 5u);
    EXPECT_EQ(sides[0], sides[4]);
    EXPECT_EQ(std::set<START_MOVE_TYPE>(sides.begin(), sides.begin() + 4).size(), 4u);

    // At the start each tile stands off home by 20 (top, bottom) or 12 (left, right) units.
    for (ItemTile* t : BoardTiles()) {
        engine::Vec3 off = t->transform().LocalPosition() - t->HomePosition();
        switch (sides[size_t(t->floorIndex)]) {
            case START_MOVE_TYPE::TOP:
                EXPECT_NEAR(off.y, 20, 0.05);
                break;
            case START_MOVE_TYPE::BOTTOM:
                EXPECT_NEAR(off.y, -20, 0.05);
                break;
            case START_MOVE_TYPE::LEFT:
                EXPECT_NEAR(off.x, -12, 0.05);
                break;
            case START_MOVE_TYPE::RIGHT:
                EXPECT_NEAR(off.x, 12, 0.05);
                break;
        }
        EXPECT_EQ(t->itemTileState, ITEMTILE_STATE::START_TO_FLOOR);
    }
    // Floor f is still on its way at f x 0.04 + 1 s minus a frame, home right after.
    ItemTile* top = TileAt(4, {0, 0});
    engine::Headless::AdvanceUntil([&] { return SinceStart(engine::Time::FrameCount()) >= 1.12; },
                                   2);
    EXPECT_EQ(top->itemTileState, ITEMTILE_STATE::START_TO_FLOOR);
    engine::Headless::Advance(0.1);
    EXPECT_EQ(top->itemTileState, ITEMTILE_STATE::FLOOR);
    EXPECT_EQ(top->transform().LocalPosition(), top->HomePosition());

    WaitForPlay();
    double playAt = SinceStart(engine::Time::FrameCount());
    EXPECT_NEAR(playAt, 5 * 0.04 + 1.05, 0.035);

    auto sounds = PlaysOf("Audio/showBoard");
    ASSERT_EQ(sounds.size(), 4u) << "no sound for the empty floor";
    std::vector<double> want{0.18, 0.38, 0.78, 0.98};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(SinceStart(sounds[i].frame), want[i], 0.035) << i;
}

TEST_F(BoardLayoutTest, BarBackgroundRisesFromBelowAndPlayWaitsForTheLastFloor) {
    // Not one frame shows the bar's background before it rises, not even the board's first.
    int framesShowingIt = 0;
    auto countShown = [&] {
        if (engine::Renderer::Recording()->Last().IsDrawn("SlotBG")) ++framesShowingIt;
    };
    onStartFrame = countShown;
    StartLevel(2, MakeLevel({{{0, 0}, Block(-1, 0, 3, 1)}}, {1}));
    EXPECT_EQ(framesShowingIt, 0);
    engine::GameObject* bg = Board()->slotBG.Get();
    EXPECT_FALSE(bg->ActiveSelf());
    EXPECT_FLOAT_EQ(bg->transform().LocalPosition().y, -5);
    EXPECT_NEAR(bg->transform().Parent()->Position().y, BAR_PLACE.y, 1e-4);
    EXPECT_NE(Config::gameState, GAME_STATE::PLAYING);
    while (SinceStart(engine::Time::FrameCount()) < 0.45) {
        engine::Headless::Step();
        countShown();
    }
    EXPECT_EQ(framesShowingIt, 0) << "hidden for its first half second";
    while (!engine::Renderer::Recording()->Last().IsDrawn("SlotBG") &&
           SinceStart(engine::Time::FrameCount()) < 0.6)
        engine::Headless::Step();
    EXPECT_TRUE(bg->ActiveSelf());
    EXPECT_NEAR(SinceStart(engine::Time::FrameCount()), 0.5, 0.035);
    EXPECT_LT(bg->transform().LocalPosition().y, -3) << "first seen well below its place";

    // A tap during the entrance does nothing: the tile goes on sliding home.
    ItemTile* tile = BoardTiles()[0];
    Tap(tile);
    EXPECT_EQ(tile->itemTileState, ITEMTILE_STATE::START_TO_FLOOR);
    EXPECT_TRUE(Board()->listItemSlots.empty());
    engine::Headless::Advance(0.45);
    EXPECT_FLOAT_EQ(bg->transform().LocalPosition().y, 0);

    // One floor plays at 1.09 s.
    WaitForPlay();
    EXPECT_NEAR(SinceStart(engine::Time::FrameCount()), 1.09, 0.035);
    EXPECT_EQ(tile->itemTileState, ITEMTILE_STATE::FLOOR);
    EXPECT_TRUE(Board()->listItemSlots.empty()) << "the early tap was not kept for later";
}

}  // namespace
}  // namespace boardtest
