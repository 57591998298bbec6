// The prototype board in play: the deal, the floors sliding in, the covered test by the floor
// directly above, the bar of seven with its triples and compaction, the one undo, the win, and
// what happens when these overlap (an undo while a tile flies, a tap before the bar closes up,
// a tap on a tile flying back, the last triple vanishing while the win is pending).
#include <cmath>
#include <map>

#include "PrototypeFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace prototypetest {
namespace {

using engine::Headless;

// Two floors: a row of four below and one tile above standing half a tile off the row's middle.
PrototypeLevelData TwoFloors() {
    return MakeLevel({3, 3}, {Row(4, -225, 0), {{0, 75}, {300, 300}}});
}

TEST_F(PrototypeTest, SetUpDealsTheAmountsOntoThePlaceholdersAndTheFloorsSlideIn) {
    LevelController* level = HostLevel(MakeLevel({3, 6}, {Row(6), Row(3, -150, 75)}));
    // Dealt at creation: the placeholders are gone and tiles stand at their places.
    Headless::Step();
    std::map<int, int> dealt;
    for (int f = 0; f < 2; ++f)
        for (Tile* t : FloorTiles(level, f)) {
            ++dealt[t->tileType];
            Vec3 p = t->transform().LocalPosition();
            EXPECT_EQ(Vec2(p.x, p.y), Vec2(t->x, t->y));
            EXPECT_TRUE(t->isActive);
        }
    EXPECT_EQ(dealt, (std::map<int, int>{{1, 3}, {2, 6}}));
    EXPECT_EQ(FloorTiles(level, 0).size(), 6u);
    EXPECT_EQ(FloorTiles(level, 1).size(), 3u);
    EXPECT_EQ(level->TilesOfLevel.size(), 9u);

    // The first frame starts the slides: even floors from the right, odd ones from the left,
    // both in place 0.2 s later; no tile takes a tap before the first covered test at 0.5 s.
    float x0 = level->floors[0]->transform().LocalPosition().x;
    float x1 = level->floors[1]->transform().LocalPosition().x;
    EXPECT_GT(x0, 600.0f);
    EXPECT_LT(x1, -600.0f);
    Headless::Advance(0.21);
    EXPECT_EQ(level->floors[0]->transform().LocalPosition().x, 0.0f);
    EXPECT_EQ(level->floors[1]->transform().LocalPosition().x, 0.0f);
    EXPECT_FALSE(FloorTiles(level, 0)[0]->isClickable);
    Headless::Advance(0.3);
    EXPECT_TRUE(FloorTiles(level, 1)[0]->isClickable);
}

TEST_F(PrototypeTest, AMismatchOfPlaceholdersAndAmountsIsLoggedAndDealtAsFarAsItGoes) {
    engine::LogCapture log;
    LevelController* level = HostLevel(MakeLevel({3, 3}, {Row(4)}));
    Headless::Step();
    EXPECT_TRUE(log.Contains("4 placeholders for 6 tiles; 4 tiles are dealt"))
        << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(FloorTiles(level, 0).size(), 4u);
}

struct CoverCase {
    const char* name;
    Vec2 below;  // a tile of floor 0
    Vec2 above;  // a tile of the floor given
    int aboveFloor;
    bool covered;
};

TEST_F(PrototypeTest, OnlyTheFloorDirectlyAboveCoversWithin75UnitsOnBothAxes) {
    const CoverCase cases[] = {
        {"half a tile off", {0, 0}, {75, 75}, 1, true},
        {"right on top", {0, 0}, {0, 0}, 1, true},
        {"75 on x, 0 on y", {0, 0}, {-75, 0}, 1, true},
        {"76 on x", {0, 0}, {76, 0}, 1, false},
        {"76 on y", {0, 0}, {0, -76}, 1, false},
        {"a whole tile off", {0, 0}, {150, 0}, 1, false},
        {"two floors up", {0, 0}, {0, 0}, 2, false},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        std::vector<std::vector<Vec2>> floors{{c.below}, {{450, 450}}, {{-450, 450}}};
        floors[c.aboveFloor][0] = c.above;
        LevelController* level = HostLevel(MakeLevel({3}, floors));
        WaitForPlay();
        Tile* tile = FloorTiles(level, 0)[0];
        EXPECT_EQ(tile->isClickable, !c.covered);
        EXPECT_EQ(tile->shadow->ActiveSelf(), c.covered);
    }
}

TEST_F(PrototypeTest, ACoveredTileRefusesTapsUntilTheTileAboveLeaves) {
    LevelController* level = HostLevel(TwoFloors());
    WaitForPlay();
    Tile* covered = TileAt(level, 0, {-75, 0});
    Tile* upper = TileAt(level, 1, {0, 75});
    ASSERT_TRUE(covered && upper);
    EXPECT_FALSE(covered->isClickable);
    // Its lower-left part shows beside the tile above.
    TapObject(covered->gameObject(), {0.2f, 0.8f});
    Headless::Step(3);
    EXPECT_EQ(BarTypes(level), std::vector<int>(7, 0));
    EXPECT_EQ(&covered->transform().Parent()->gameObject(), &level->floors[0]->gameObject());

    Tap(upper);
    Headless::Step(2);
    EXPECT_TRUE(covered->isClickable);
    EXPECT_FALSE(covered->shadow->ActiveSelf());
    Tap(covered);
    Headless::Step(2);
    EXPECT_FALSE(covered->isActive);
}

TEST_F(PrototypeTest, TappedTilesTakeTheFirstEmptySlotAndLandOnTheSecondFrame) {
    LevelController* level = HostLevel(MakeLevel({3, 3, 3}, {Row(7), Row(2, -450, -150)}));
    WaitForPlay();
    std::vector<Tile*> tiles = FloorTiles(level, 0);
    Tap(tiles[3]);
    // The tap's frame moved it halfway; the next frame puts it on slot 0's place.
    EXPECT_EQ(level->tilesInBar[0].Get(), tiles[3]);
    EXPECT_FALSE(tiles[3]->isActive);
    EXPECT_EQ(&tiles[3]->transform().Parent()->gameObject(), level->bar.Get());
    Headless::Step();
    EXPECT_EQ(tiles[3]->transform().LocalPosition(), LevelController::SlotPosition(0));
    Tap(tiles[0]);
    Headless::Step();
    EXPECT_EQ(level->tilesInBar[1].Get(), tiles[0]);
    EXPECT_EQ(tiles[0]->transform().LocalPosition(), (Vec3{-300, 0, 0}));
    // A tile in the bar refuses taps.
    Tap(tiles[3]);
    Headless::Step(2);
    EXPECT_EQ(level->tilesInBar[0].Get(), tiles[3]);
    EXPECT_EQ(level->tilesInBar[2].Get(), nullptr);
    std::vector<int> arrivals{tiles[3]->tileType};
    if (tiles[0]->tileType != tiles[3]->tileType) arrivals.push_back(tiles[0]->tileType);
    EXPECT_EQ(level->TypeInBar, arrivals);
}

// The tiles of `level` grouped by type, floor by floor in sibling order.
std::map<int, std::vector<Tile*>> ByType(LevelController* level) {
    std::map<int, std::vector<Tile*>> out;
    for (size_t f = 0; f < level->floors.size(); ++f)
        for (Tile* t : PrototypeTest::FloorTiles(level, int(f))) out[t->tileType].push_back(t);
    return out;
}

TEST_F(PrototypeTest, ATripleVanishesAfterItsDelayAndTheBarClosesUpInSlotOrder) {
    LevelController* level = HostLevel(MakeLevel({3, 3, 3}, {Row(7), Row(2, -450, -150)}));
    WaitForPlay();
    auto types = ByType(level);
    Tile* a1 = types[1][0];
    Tile* b1 = types[2][0];
    Tile* a2 = types[1][1];
    Tile* c1 = types[3][0];
    Tile* a3 = types[1][2];
    for (Tile* t : {a1, b1, a2, c1, a3}) {
        Tap(t);
        Headless::Step();
    }
    // Types in order of first arrival; the triple of type 1 left its slots at once.
    EXPECT_EQ(level->TypeInBar, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(BarTypes(level), (std::vector<int>{0, 2, 0, 3, 0, 0, 0}));
    // 0.3 s later the three shrink away (0.2 s) and the others close up into slots 0 and 1.
    Headless::Advance(0.3);
    EXPECT_EQ(BarTypes(level), (std::vector<int>{2, 3, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(a1->gameObject().GetComponent<ScaleTransision>()->IsScalingDown());
    Headless::Advance(0.25);
    for (Tile* t : {a1, a2, a3}) EXPECT_FALSE(t->gameObject().ActiveSelf());
    EXPECT_EQ(b1->transform().LocalPosition(), LevelController::SlotPosition(0));
    EXPECT_EQ(c1->transform().LocalPosition(), LevelController::SlotPosition(1));
}

TEST_F(PrototypeTest, AFullBarTakesNoMoreTilesUntilAnUndoFreesASlot) {
    // Seven types of three: seven taps of different types fill the bar with no triple.
    LevelController* level = HostLevel(
        MakeLevel({3, 3, 3, 3, 3, 3, 3}, {Row(7, -450, 300), Row(7, -450, 150), Row(7, -450, 0)}));
    WaitForPlay();
    std::map<int, Tile*> firstOfType;
    for (int f = 0; f < 3; ++f)
        for (Tile* t : FloorTiles(level, f)) firstOfType.emplace(t->tileType, t);
    ASSERT_EQ(firstOfType.size(), 7u);
    for (auto& [type, tile] : firstOfType) {
        Tap(tile);
        Headless::Step();
    }
    std::vector<int> full = BarTypes(level);
    EXPECT_EQ(std::count(full.begin(), full.end(), 0), 0);
    int onFloors = level->TilesOnFloors();
    Tile* extra = nullptr;
    for (Tile* t : FloorTiles(level, 0))
        if (t->isClickable) extra = t;
    ASSERT_NE(extra, nullptr);
    Tap(extra);
    Headless::Step(2);
    EXPECT_EQ(level->TilesOnFloors(), onFloors);
    EXPECT_TRUE(extra->isActive);

    TapObject(level->undoBtn->gameObject());
    Headless::Step(2);
    EXPECT_EQ(level->tilesInBar[6].Get(), nullptr);
    Tap(extra);
    Headless::Step(2);
    EXPECT_EQ(level->tilesInBar[6].Get(), extra);
}

TEST_F(PrototypeTest, UndoSendsTheLastTileHomeOnceAndNotAfterItsTriple) {
    LevelController* level = HostLevel(MakeLevel({3, 3}, {Row(6)}));
    WaitForPlay();
    auto types = ByType(level);
    Tile* first = types[1][0];
    Tile* last = types[2][0];
    Tap(first);
    Headless::Step();
    Tap(last);
    Headless::Step();
    TapObject(level->undoBtn->gameObject());
    // Home again at once (on its floor, last among its siblings, on the board), there after 1 s.
    EXPECT_EQ(&last->transform().Parent()->gameObject(), &level->floors[0]->gameObject());
    EXPECT_TRUE(last->isActive);
    EXPECT_EQ(level->tilesInBar[1].Get(), nullptr);
    Headless::Advance(1.0);
    EXPECT_EQ(last->transform().LocalPosition(), (Vec3{last->x, last->y, 0}));
    EXPECT_TRUE(last->isClickable);
    // Once: a second undo leaves the first tile where it is.
    TapObject(level->undoBtn->gameObject());
    Headless::Step(2);
    EXPECT_EQ(level->tilesInBar[0].Get(), first);

    // A tile that made a triple is gone for good; the undo does nothing.
    Tap(types[1][1]);
    Headless::Step();
    Tap(types[1][2]);
    Headless::Step();
    TapObject(level->undoBtn->gameObject());
    Headless::Advance(0.6);
    EXPECT_FALSE(types[1][2]->gameObject().ActiveSelf());
    EXPECT_EQ(BarTypes(level), std::vector<int>(7, 0));
}

TEST_F(PrototypeTest, AnUndoWhileTheTileStillFliesToTheBarBringsItHomeForGood) {
    LevelController* level = HostLevel(MakeLevel({3}, {Row(3)}));
    WaitForPlay();
    Tile* tile = FloorTiles(level, 0)[1];
    Tap(tile);
    // Its move to the bar still has 0.5 s to run when the undo comes; from then on it only
    // ever comes nearer home (the move to the bar no longer pulls it back each frame).
    TapObject(level->undoBtn->gameObject());
    auto distanceHome = [&] {
        Vec3 p = tile->transform().LocalPosition();
        return std::abs(p.x - tile->x) + std::abs(p.y - tile->y);
    };
    float last = distanceHome();
    for (int frame = 0; frame < 66; ++frame) {
        Headless::Step();
        EXPECT_LE(distanceHome(), last) << "frame " << frame;
        last = distanceHome();
    }
    EXPECT_EQ(tile->transform().LocalPosition(), (Vec3{tile->x, tile->y, 0}));
    EXPECT_EQ(&tile->transform().Parent()->gameObject(), &level->floors[0]->gameObject());
    EXPECT_EQ(BarTypes(level), std::vector<int>(7, 0));
}

TEST_F(PrototypeTest, ATapBeforeTheBarClosesUpFollowsTheCloseUpAndCanStillBeUndone) {
    LevelController* level = HostLevel(MakeLevel({3, 3}, {Row(6)}));
    WaitForPlay();
    auto types = ByType(level);
    Tap(types[2][0]);  // slot 0
    Headless::Step();
    for (Tile* t : types[1]) {  // slots 1, 2, 3: a triple
        Tap(t);
        Headless::Step();
    }
    // Within the 0.3 s before the close-up: the next tile takes the first free slot, 1.
    Tile* late = types[2][1];
    Tap(late);
    EXPECT_EQ(level->tilesInBar[1].Get(), late);
    Headless::Advance(0.3);
    // The close-up moved it on (slot order kept: slot 0 then slot 1); it stays there.
    EXPECT_EQ(level->tilesInBar[1].Get(), late);
    Headless::Advance(0.6);
    EXPECT_EQ(late->transform().LocalPosition(), LevelController::SlotPosition(1));
    EXPECT_EQ(types[2][0]->transform().LocalPosition(), LevelController::SlotPosition(0));
    TapObject(level->undoBtn->gameObject());
    Headless::Advance(1.1);
    EXPECT_EQ(&late->transform().Parent()->gameObject(), &level->floors[0]->gameObject());
    EXPECT_EQ(late->transform().LocalPosition(), (Vec3{late->x, late->y, 0}));
}

TEST_F(PrototypeTest, ATileTappedWhileItFliesBackGoesToTheBarAndStaysThere) {
    LevelController* level = HostLevel(MakeLevel({3}, {Row(3)}));
    WaitForPlay();
    // Its place (-150, 0) on the floor is not slot 0's place (-450, 0) in the bar.
    Tile* tile = FloorTiles(level, 0)[2];
    Tap(tile);
    Headless::Step();
    TapObject(level->undoBtn->gameObject());
    Headless::Step(3);
    ASSERT_TRUE(tile->isClickable && tile->isActive);
    Tap(tile);
    Headless::Advance(1.2);
    EXPECT_EQ(level->tilesInBar[0].Get(), tile);
    EXPECT_EQ(tile->transform().LocalPosition(), LevelController::SlotPosition(0));
}

TEST_F(PrototypeTest, TheLevelIsWonOnceWhenTheFloorsAreEmpty) {
    LevelController* level = HostLevel(MakeLevel({3}, {Row(3)}));
    WaitForPlay();
    for (Tile* t : FloorTiles(level, 0)) {
        Tap(t);
        Headless::Step();
    }
    EXPECT_TRUE(level->IsWon());
    EXPECT_TRUE(Manager()->IsWinPending());
    EXPECT_EQ(engine::Storage::Current().GetInt(CURREN_LEVEL, 0), 2);
    // Covered tests keep running while the triple shrinks away; none wins again.
    Manager()->currentLevel = 5;
    level->CheckClicked();
    Manager()->WinPhase();
    EXPECT_EQ(engine::Storage::Current().GetInt(CURREN_LEVEL, 0), 2);
    EXPECT_EQ(Manager()->PendingLevel(), 2);
}

}  // namespace
}  // namespace prototypetest
