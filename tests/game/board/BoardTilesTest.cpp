// Covering, freeing, the pointer on a tile, and the drawing layers a tile passes through.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "BoardScenario.h"
#include "engine/automation/Inspector.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace boardtest {
namespace {

using game::Config;

using BoardTilesTest = BoardScenario;

// cover.tmj: floor 0 holds cells -1, 0, 1 of one row; floor 1 the same cells shifted half a
// cell right, so floor 0's middle tile lies under two tiles.
TEST_F(BoardTilesTest, TwoCoveringTilesKeepATileShadedUntilTheSecondHasLeftForATenthSecond) {
    StartLevel(2, "cover.tmj");
    ItemTile* middle = TileAt(0, {0, 0});
    ASSERT_NE(middle, nullptr);

    // While the floors slide in nothing is counted.
    engine::Headless::Advance(0.5);
    for (ItemTile* t : BoardTiles()) {
        EXPECT_EQ(t->itemTileCheckCollision->countCollision, 0);
        EXPECT_FALSE(t->GetShadow_Avaiable());
    }

    WaitForPlay();
    EXPECT_EQ(middle->itemTileCheckCollision->countCollision, 2);
    EXPECT_TRUE(middle->GetShadow_Avaiable());
    EXPECT_FALSE(middle->GetTouch_Avaiable());
    // The left end lies under one tile; the right end under two (floor 1 reaches past it).
    EXPECT_EQ(TileAt(0, {-1, 0})->itemTileCheckCollision->countCollision, 1);
    EXPECT_EQ(TileAt(0, {1, 0})->itemTileCheckCollision->countCollision, 2);
    // Same-floor neighbours and lower floors never cover: all of floor 1 is free.
    for (int x : {-1, 0, 1}) {
        ItemTile* upper = TileAt(1, {x, 0});
        EXPECT_EQ(upper->itemTileCheckCollision->countCollision, 0);
        EXPECT_TRUE(upper->GetTouch_Avaiable());
        EXPECT_FALSE(upper->GetShadow_Avaiable());
    }

    // A tap on the visible part of a covered tile does nothing.
    engine::Vec2 edge = ScreenOf(TileAt(0, {-1, 0}));
    edge.x -= 20;
    engine::Headless::Tap(edge);
    EXPECT_EQ(Board()->listItemSlots.size(), 0u);

    TapAndLand(TileAt(1, {-1, 0}));
    EXPECT_EQ(middle->itemTileCheckCollision->countCollision, 1);
    EXPECT_TRUE(middle->GetShadow_Avaiable());

    ItemTile* second = TileAt(1, {0, 0});
    Tap(second);
    engine::Headless::Step();  // the physics step after the tap ends the overlap
    EXPECT_EQ(middle->itemTileCheckCollision->countCollision, 0);
    engine::Headless::Advance(0.05);
    EXPECT_TRUE(middle->GetShadow_Avaiable()) << "still shaded within the tenth of a second";
    EXPECT_FALSE(middle->GetTouch_Avaiable());
    engine::Headless::Advance(0.07);
    EXPECT_FALSE(middle->GetShadow_Avaiable());
    EXPECT_TRUE(middle->GetTouch_Avaiable());
}

TEST_F(BoardTilesTest, ATileDrawsOnItsFloorWhenHoveredAndInTheBarOnTheirLayers) {
    game::LevelData level =
        MakeLevel({{{0, 0}, Block(-1, -1, 3, 1)}, {{0, 0}, Block(-1, 1, 3, 1)}}, {1, 2});
    StartLevel(2, level);
    WaitForPlay();
    ItemTile* upper = TileAt(1, {1, 1});
    ItemTile* lower = TileAt(0, {-1, -1});
    EXPECT_EQ(upper->CurrentLayer(), "Floor2");
    EXPECT_EQ(upper->bg->sortingOrder, 1 - 20 + 400);
    EXPECT_EQ(lower->CurrentLayer(), "Floor1");
    EXPECT_EQ(lower->icon->sortingOrder, -1 + 20 + 400);
    EXPECT_EQ(lower->shadow->sortingLayerName, "Floor1");

    // A finger resting on the tile: hover layer, order kept, grown to 1.1.
    engine::Headless::Down(ScreenOf(upper));
    engine::Headless::Advance(0.2);
    EXPECT_EQ(upper->CurrentLayer(), "Hover");
    EXPECT_EQ(upper->icon->sortingLayerName, "Hover");
    EXPECT_EQ(upper->bg->sortingOrder, 381);
    EXPECT_NEAR(upper->objGroup->transform().LocalScale().x, 1.1f, 1e-4);
    // Sliding off: back on the floor at its size.
    engine::Headless::Move(ScreenOf(lower) + engine::Vec2{0, 200});
    engine::Headless::Advance(0.2);
    EXPECT_EQ(upper->CurrentLayer(), "Floor2");
    EXPECT_NEAR(upper->objGroup->transform().LocalScale().x, 1.0f, 1e-4);
    engine::Headless::Up(ScreenOf(lower) + engine::Vec2{0, 200});
    engine::Headless::Step();
    EXPECT_EQ(Board()->listItemSlots.size(), 0u) << "released elsewhere: no tap";

    // Flying and in the bar: "Move" with 10 x place.
    Tap(lower);
    EXPECT_EQ(lower->itemTileState, ITEMTILE_STATE::MOVE_TO_SLOT);
    EXPECT_EQ(lower->CurrentLayer(), "Move");
    EXPECT_EQ(lower->bg->sortingOrder, 0);
    EXPECT_FALSE(lower->itemTileCheckCollision->gameObject().ActiveSelf());
    engine::Headless::Advance(0.4);
    EXPECT_EQ(lower->itemTileState, ITEMTILE_STATE::SLOT);
    ItemTile* other = FreeTileOf(lower->itemData->Number() == 1 ? 2 : 1);
    TapAndLand(other);
    engine::Headless::Advance(0.3);
    EXPECT_EQ(other->CurrentLayer(), "Move");
    EXPECT_EQ(other->shadow->sortingOrder, 10);
    EXPECT_NEAR(other->transform().Position().x,
                Board()->slotParentTranform->transform().Position().x + 1.2f * (1 - 2.7f), 1e-3);
}

TEST_F(BoardTilesTest, TheMouseTapsWithoutHoverAndADoubleTapTakesATileOnce) {
    StartLevel(2, MakeLevel({{{0, 0}, Block(-1, 0, 3, 1)}}, {1}));
    WaitForPlay();
    ItemTile* tile = BoardTiles()[0];
    engine::Headless::Move(ScreenOf(tile), engine::Input::MOUSE_POINTER_ID,
                           engine::PointerKind::Mouse);
    engine::Headless::Advance(0.2);
    EXPECT_EQ(tile->CurrentLayer(), "Floor1") << "no hover without a finger";
    Tap(tile, engine::PointerKind::Mouse);
    EXPECT_EQ(tile->itemTileState, ITEMTILE_STATE::MOVE_TO_SLOT);
    Tap(tile);
    EXPECT_EQ(Board()->listItemSlots.size(), 1u);
}

// A tap is a press and a release on the same free tile, whether a finger or the mouse makes
// it: sliding off and lifting elsewhere takes nothing, sliding back on before lifting takes
// the tile, and a press that ends on another tile takes neither.
TEST_F(BoardTilesTest, APressTakesTheTileOnlyWhenReleasedOnItWithTouchAndMouseAlike) {
    enum class Release { OnTile, Elsewhere, OffAndBack, OnAnotherTile };
    struct Case {
        const char* name;
        engine::PointerKind kind;
        Release release;
        bool taken;
    };
    const Case cases[] = {
        {"touch on the tile", engine::PointerKind::Touch, Release::OnTile, true},
        {"mouse on the tile", engine::PointerKind::Mouse, Release::OnTile, true},
        {"touch elsewhere", engine::PointerKind::Touch, Release::Elsewhere, false},
        {"mouse elsewhere", engine::PointerKind::Mouse, Release::Elsewhere, false},
        {"touch off and back", engine::PointerKind::Touch, Release::OffAndBack, true},
        {"mouse off and back", engine::PointerKind::Mouse, Release::OffAndBack, true},
        {"touch on another tile", engine::PointerKind::Touch, Release::OnAnotherTile, false},
        {"mouse on another tile", engine::PointerKind::Mouse, Release::OnAnotherTile, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel(2, MakeLevel({{{0, 0}, Block(-1, 0, 3, 1)}}, {1}));
        WaitForPlay();
        ItemTile* tile = TileAt(0, {-1, 0});
        ItemTile* neighbour = TileAt(0, {1, 0});
        const int id = c.kind == engine::PointerKind::Mouse ? engine::Input::MOUSE_POINTER_ID : 0;
        const engine::Vec2 away = ScreenOf(tile) + engine::Vec2{0, 300};
        engine::Headless::Down(ScreenOf(tile), id, c.kind);
        engine::Headless::Step();
        engine::Headless::Move(away, id, c.kind);
        engine::Headless::Step();
        engine::Vec2 end = away;
        if (c.release == Release::OnTile || c.release == Release::OffAndBack) end = ScreenOf(tile);
        if (c.release == Release::OnAnotherTile) end = ScreenOf(neighbour);
        engine::Headless::Move(end, id, c.kind);
        engine::Headless::Step();
        engine::Headless::Up(end, id, c.kind);
        engine::Headless::Step();
        EXPECT_EQ(tile->itemTileState,
                  c.taken ? ITEMTILE_STATE::MOVE_TO_SLOT : ITEMTILE_STATE::FLOOR);
        EXPECT_EQ(neighbour->itemTileState, ITEMTILE_STATE::FLOOR);
        EXPECT_EQ(Board()->listItemSlots.size(), c.taken ? 1u : 0u);
        EXPECT_FALSE(tile->isMouseDown);
        TearDown();
        SetUp();
    }
}

TEST_F(BoardTilesTest, TilesAndTheBoardPublishWhatScriptsNeedToPlay) {
    StartLevel(2, MakeLevel({{{0, 0}, Block(-1, 0, 3, 1)}}, {4}));
    WaitForPlay();
    TapAndLand(BoardTiles()[0]);
    nlohmann::json scene = engine::Inspector::DescribeScene();
    int tiles = 0;
    bool board = false;
    for (auto& object : scene["objects"]) {
        if (!object.contains("fields")) continue;
        auto& fields = object["fields"];
        if (fields.contains("ItemTile")) {
            auto& t = fields["ItemTile"];
            EXPECT_EQ(t["picture"], 4);
            EXPECT_EQ(t["floor"], 0);
            EXPECT_TRUE(t.contains("cell") && t.contains("shaded") && t.contains("state"));
            EXPECT_TRUE(object.contains("rect")) << "scripts tap a tile's rectangle";
            if (t["state"] == "FLOOR") EXPECT_TRUE(t["free"].get<bool>());
            ++tiles;
        }
        if (fields.contains("GameLevelManager")) {
            board = true;
            EXPECT_EQ(fields["GameLevelManager"]["bar"], nlohmann::json::array({4}));
            EXPECT_EQ(fields["GameLevelManager"]["gameState"], "PLAYING");
        }
    }
    EXPECT_EQ(tiles, 3);
    EXPECT_TRUE(board);
}

}  // namespace
}  // namespace boardtest
