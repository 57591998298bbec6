#include "RenderFixture.h"

#include "engine/core/Log.h"

using namespace engine;
using namespace rendertest;

// Two sprites that differ in one sorting key; `upper` must draw after `lower`.
struct OrderCase {
    const char* what;
    const char* lowerLayer;
    int lowerOrder;
    float lowerZ;
    const char* upperLayer;
    int upperOrder;
    float upperZ;
    bool upperCreatedFirst;
};

class DrawOrderTest : public RenderTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DrawOrderTest, LaterKeyDrawsOnTop) {
    const OrderCase& c = GetParam();
    if (c.upperCreatedFirst) {
        AddSprite("upper", c.upperLayer, c.upperOrder, {0, 0, c.upperZ});
        AddSprite("lower", c.lowerLayer, c.lowerOrder, {0, 0, c.lowerZ});
    } else {
        AddSprite("lower", c.lowerLayer, c.lowerOrder, {0, 0, c.lowerZ});
        AddSprite("upper", c.upperLayer, c.upperOrder, {0, 0, c.upperZ});
    }
    const FrameRecording& shot = Draw();
    EXPECT_TRUE(shot.DrawnAbove("upper", "lower")) << c.what << "\n" << shot.Describe();
    EXPECT_EQ(shot.TopmostAt({270, 480})->path, "upper");
}

INSTANTIATE_TEST_SUITE_P(Keys, DrawOrderTest,
                         ::testing::Values(
                             // A later layer wins over any order, depth and creation.
                             OrderCase{"layer", "Floor2", 900, -5, "Hover", -900, 5, true},
                             // Within a layer a higher order wins over depth and creation.
                             OrderCase{"order", "Floor1", 3, -5, "Floor1", 4, 5, true},
                             // Same layer and order: the smaller z is nearer the viewer.
                             OrderCase{"depth", "Floor1", 7, 790, "Floor1", 7, 780, true},
                             // All equal: the one created later.
                             OrderCase{"creation", "Floor1", 7, 0, "Floor1", 7, 0, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(RenderTest, TileOrderFormulaPutsRightAndLowerNeighboursOnTop) {
    // x - 20 y + 400 for cells of one floor: a tile further right draws over its left
    // neighbour, a lower row over the row above.
    auto order = [](int x, int y) { return x - 20 * y + 400; };
    AddSprite("Board/c00", "Floor1", order(0, 0), {0, 0, 0});
    AddSprite("Board/c10", "Floor1", order(1, 0), {0.6f, 0, 0});
    AddSprite("Board/c0m1", "Floor1", order(0, -1), {0, -0.6f, 0});
    AddSprite("Board/up", "Floor2", order(0, 0), {0.3f, -0.3f, 0});
    const FrameRecording& shot = Draw();
    EXPECT_EQ(shot.Paths(),
              (std::vector<std::string>{"Board/c00", "Board/c10", "Board/c0m1", "Board/up"}));
    EXPECT_EQ(shot.OnLayer("Floor1").size(), 3u);
    EXPECT_EQ(shot.Find("up")->layer, "Floor2");
}

TEST_F(RenderTest, UnknownLayerLogsOnceAndDrawsOnDefault) {
    LogCapture log;
    AddSprite("a", "Floor9", 5);
    AddSprite("b", "Floor9", 6);
    AddSprite("c", "Floor1", 0);
    Draw();
    const FrameRecording& shot = Draw();
    EXPECT_EQ(log.Count("Floor9"), 1);
    EXPECT_EQ(shot.Find("a")->layer, "Default");
    EXPECT_TRUE(shot.DrawnAbove("c", "b"));  // Default is the first layer
}

TEST_F(RenderTest, LayerListChangesTakeEffectOnTheNextFrame) {
    AddSprite("hover", "Hover", 0);
    AddSprite("floor", "Floor1", 0);
    EXPECT_TRUE(Draw().DrawnAbove("hover", "floor"));
    SortingLayers::Set({"Hover", "Floor1"});
    EXPECT_EQ(SortingLayers::Names().front(), "Default");  // put first when missing
    EXPECT_TRUE(Draw().DrawnAbove("floor", "hover"));
}

TEST_F(RenderTest, HiddenDisabledAndOffScreenSpritesAreNotDrawn) {
    AddSprite("shown", "Default", 0);
    AddSprite("off", "Default", 0)->SetEnabled(false);
    AddSprite("far", "Default", 0, {100, 0, 0});
    AddSprite("clear", "Default", 0)->color.a = 0;
    AddSprite("inactive", "Default", 0)->gameObject().SetActive(false);
    auto* parent = GameObject::Create("Parent");
    AddSprite("child", "Default", 0, {}, nullptr, &parent->transform());
    parent->SetActive(false);
    const FrameRecording& shot = Draw();
    EXPECT_EQ(shot.Paths(), std::vector<std::string>{"shown"}) << shot.Describe();
    parent->SetActive(true);
    EXPECT_TRUE(Draw().IsDrawn("Parent/child"));
}

TEST_F(RenderTest, DestroyedSpritesLeaveTheFrame) {
    auto* r = AddSprite("gone", "Default", 0);
    Step();
    EXPECT_TRUE(Renderer::Recording()->Last().IsDrawn("gone"));
    Destroy(&r->gameObject());
    Step();
    EXPECT_FALSE(Renderer::Recording()->Last().IsDrawn("gone"));
}
