// The prototype's tools: the ad-recording board (its grid and its selection rule, by taps on
// the world tiles), the custom cursor following the mouse or a finger with the system cursor
// hidden while it lives, and the grid diagnostic's log of a grid map.
#include "PrototypeFixture.h"
#include "engine/assets/TiledMap.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/prototype/AdMode.h"
#include "game/prototype/GridDiagnostic.h"
#include "game/prototype/MouseCustom.h"

namespace prototypetest {
namespace {

using engine::Headless;

struct AdModeTest : PrototypeTest {
    void SetUp() override {
        PrototypeTest::SetUp();
        RegisterPrototypeScenes();
        engine::SceneManager::LoadScene(PROTOTYPE_AD_SCENE_NAME);
        Headless::Step();
    }
    static AdMode* Mode() { return AdMode::instance.Get(); }
    static void TapTile(AdTile* tile) {
        Vec2 screen = engine::Camera::Main()->WorldToScreenPoint(tile->transform().Position());
        Headless::Tap(screen);
    }
    static bool Framed(AdTile* tile) { return tile->boder->ActiveSelf(); }
};

TEST_F(AdModeTest, TheGridIsSixBySixOfRandomKindsAtTheirPlaces) {
    ASSERT_NE(Mode(), nullptr);
    ASSERT_EQ(Mode()->adTiles.size(), 36u);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            AdTile* tile = Mode()->adTiles[i * 6 + j].Get();
            Vec3 p = tile->transform().Position();
            EXPECT_FLOAT_EQ(p.x, 1.75f * i - 5);
            EXPECT_FLOAT_EQ(p.y, -1.75f * j + 7);
            EXPECT_FLOAT_EQ(tile->transform().LocalScale().x, 0.8f);
            EXPECT_GE(tile->type, 0);
            EXPECT_LT(tile->type, 7);
            EXPECT_EQ(tile->icon->sprite, tile->spriteList[tile->type]);
            EXPECT_FALSE(Framed(tile));
        }
    // The camera shows every tile whole.
    engine::Rect view = engine::Camera::Main()->ViewRect();
    EXPECT_LT(view.x, -5 - 0.8f);
    EXPECT_GT(view.x + view.width, 3.75f + 0.8f);
}

struct SelectionCase {
    const char* name;
    std::vector<int> kinds;     // the kinds of tiles 0, 1, 2, ...
    std::vector<int> taps;      // tiles tapped, in order
    std::vector<int> off;       // tiles switched off at the end
    std::vector<int> framed;    // tiles framed at the end
    std::vector<int> selected;  // the kinds in the selection at the end
};

TEST_F(AdModeTest, ThreeOfAKindInARowClearAndAnotherKindResetsTheSelection) {
    const SelectionCase cases[] = {
        {"three of a kind", {1, 1, 1}, {0, 1, 2}, {0, 1, 2}, {}, {}},
        {"two then another kind", {1, 1, 2}, {0, 1, 2}, {}, {}, {}},
        {"two so far", {1, 1, 2}, {0, 1}, {}, {0, 1}, {1, 1}},
        {"one tile three times", {4}, {0, 0, 0}, {0}, {}, {}},
        // The tap that resets is lost with the selection: the next run starts after it.
        {"a reset, then two", {1, 2, 2, 2}, {0, 1, 2, 3}, {}, {2, 3}, {2, 2}},
        {"a reset, then three", {1, 2, 2, 2, 2}, {0, 1, 2, 3, 4}, {2, 3, 4}, {}, {}},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::vector<AdTile*> tiles;
        for (size_t k = 0; k < c.kinds.size(); ++k) {
            tiles.push_back(Mode()->adTiles[k * 6].Get());  // the first row, left to right
            tiles.back()->InIt(c.kinds[k]);
        }
        for (int t : c.taps) TapTile(tiles[t]);
        for (size_t k = 0; k < tiles.size(); ++k) {
            bool off = std::count(c.off.begin(), c.off.end(), int(k)) > 0;
            bool framed = std::count(c.framed.begin(), c.framed.end(), int(k)) > 0;
            EXPECT_EQ(tiles[k]->gameObject().ActiveSelf(), !off) << "tile " << k;
            if (!off) EXPECT_EQ(Framed(tiles[k]), framed) << "tile " << k;
        }
        std::vector<int> selected;
        for (auto& s : Mode()->SelectedTiles) selected.push_back(s->type);
        EXPECT_EQ(selected, c.selected);
    }
}

TEST_F(AdModeTest, TheCursorReplacesTheSystemOneAndFollowsTheMouseOrAFinger) {
    std::vector<bool> shown;
    engine::Application::SetCursorHandler([&](bool visible) { shown.push_back(visible); });
    engine::SceneManager::LoadScene(PROTOTYPE_AD_SCENE_NAME);
    shown.clear();     // the old scene's cursor gave the system one back
    Headless::Step();  // the new cursor's first frame
    EXPECT_FALSE(engine::Application::IsCursorVisible());
    EXPECT_EQ(shown, std::vector<bool>{false});
    auto* cursor =
        engine::SceneManager::GetActiveScene().Find("Cursor")->GetComponent<MouseCustom>();
    auto* sprite = cursor->gameObject().GetComponent<engine::SpriteRenderer>();
    // Nothing to follow yet: the hand waits out of sight.
    EXPECT_FALSE(sprite->Enabled());

    Vec2 screen{120, 300};
    Headless::Move(screen, engine::Input::MOUSE_POINTER_ID, engine::PointerKind::Mouse);
    Headless::Step();
    Vec3 world = engine::Camera::Main()->ScreenToWorldPoint(screen);
    EXPECT_FLOAT_EQ(cursor->transform().Position().x, world.x + 0.4f);
    EXPECT_FLOAT_EQ(cursor->transform().Position().y, world.y - 0.4f);
    EXPECT_EQ(cursor->transform().Position().z, 0.0f);
    EXPECT_TRUE(sprite->Enabled());

    // Leaving the scene gives the system cursor back.
    engine::SceneManager::LoadScene(PROTOTYPE_SCENE_NAME);
    EXPECT_TRUE(engine::Application::IsCursorVisible());
    EXPECT_EQ(shown.back(), true);
    engine::Application::SetCursorHandler(nullptr);
}

TEST_F(AdModeTest, WithoutAMouseTheCursorFollowsAFingerOnTheScreen) {
    Headless::Step();
    auto* cursor =
        engine::SceneManager::GetActiveScene().Find("Cursor")->GetComponent<MouseCustom>();
    Vec2 screen{400, 800};
    Headless::Down(screen);
    Headless::Step();
    Vec3 world = engine::Camera::Main()->ScreenToWorldPoint(screen);
    EXPECT_FLOAT_EQ(cursor->transform().Position().x, world.x + 0.4f);
    Headless::Up(screen);
    Headless::Step(2);
    // Lifted: it stays where the finger left it.
    EXPECT_FLOAT_EQ(cursor->transform().Position().x, world.x + 0.4f);
    // A quick tap (down and up before one frame's update) still brings it along.
    Vec2 tap{100, 200};
    Headless::Down(tap);
    Headless::Up(tap);
    Headless::Step();
    Vec3 tapWorld = engine::Camera::Main()->ScreenToWorldPoint(tap);
    EXPECT_FLOAT_EQ(cursor->transform().Position().x, tapWorld.x + 0.4f);
    EXPECT_FLOAT_EQ(cursor->transform().Position().y, tapWorld.y - 0.4f);
}

TEST_F(PrototypeTest, TheGridDiagnosticLogsTheUsedCellsTheirBoundsAndEachCell) {
    engine::LogCapture log;
    LaunchScene();
    Headless::Step();
    std::optional<engine::TiledMap> map = engine::LoadTiledMap("NewLevel/Level1");
    ASSERT_TRUE(map.has_value());
    const engine::TiledLayer& floor = *map->TileLayers()[0];
    std::vector<engine::TiledCell> cells = floor.Cells();
    engine::TiledRect b = floor.Bounds();
    EXPECT_TRUE(log.Contains(engine::Str("NewLevel/Level1 layer \"", floor.name,
                                         "\": ", cells.size(), " used cells, cell bounds x ", b.x,
                                         " y ", b.y, " size ", b.width, " x ", b.height)))
        << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(log.Count("GridDiagnostic: cell ("), static_cast<int>(cells.size()));
    EXPECT_TRUE(log.Contains(engine::Str("cell (", cells[0].x, ", ", cells[0].y, ") tile ")));

    auto* diagnostic = engine::SceneManager::GetActiveScene()
                           .Find("GridDiagnostic")
                           ->GetComponent<GridDiagnostic>();
    EXPECT_EQ(diagnostic->UsedCells(), static_cast<int>(cells.size()));
}

TEST_F(PrototypeTest, TheGridDiagnosticSaysSoWhenItsMapOrLayerIsMissing) {
    for (auto [path, layer, line] :
         {std::tuple{"NewLevel/Level9999", 0, "no grid map at NewLevel/Level9999"},
          std::tuple{"NewLevel/Level1", 40, "has no tile layer 40"}}) {
        SCOPED_TRACE(line);
        Launch();
        engine::LogCapture log;
        auto* diagnostic = engine::GameObject::Create("Diagnostic")->AddComponent<GridDiagnostic>();
        diagnostic->mapPath = path;
        diagnostic->layerIndex = layer;
        Headless::Step();
        EXPECT_TRUE(log.Contains(line)) << ::testing::PrintToString(log.Lines());
        EXPECT_EQ(diagnostic->UsedCells(), -1);
    }
}

}  // namespace
}  // namespace prototypetest
