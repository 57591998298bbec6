#include <cmath>

#include "RenderFixture.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"

using namespace engine;
using namespace rendertest;

struct AspectCase {
    int width, height;
    float orthographicSize;
    Vec3 cameraAt;
};

class CameraAspectTest : public RenderTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(CameraAspectTest, WorldAndScreenMapBothWays) {
    const AspectCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    camera->orthographicSize = c.orthographicSize;
    camera->transform().SetPosition(c.cameraAt);
    const float aspect = float(c.width) / float(c.height);
    EXPECT_FLOAT_EQ(camera->Aspect(), aspect);
    EXPECT_FLOAT_EQ(camera->OrthographicHalfWidth(), c.orthographicSize * aspect);

    // The camera's centre is the screen's centre; the view's top-left corner is pixel (0, 0).
    Vec2 centre = camera->WorldToScreenPoint({c.cameraAt.x, c.cameraAt.y, 3});
    EXPECT_NEAR(centre.x, c.width / 2.0f, 1e-3);
    EXPECT_NEAR(centre.y, c.height / 2.0f, 1e-3);
    Rect view = camera->ViewRect();
    Vec2 topLeft = camera->WorldToScreenPoint({view.x, view.y + view.height, 0});
    EXPECT_NEAR(topLeft.x, 0, 1e-2);
    EXPECT_NEAR(topLeft.y, 0, 1e-2);
    Vec2 bottomRight = camera->WorldToScreenPoint({view.x + view.width, view.y, 0});
    EXPECT_NEAR(bottomRight.x, c.width, 1e-2);
    EXPECT_NEAR(bottomRight.y, c.height, 1e-2);

    // World y runs up, screen y runs down.
    Vec2 above = camera->WorldToScreenPoint({c.cameraAt.x, c.cameraAt.y + 1, 0});
    EXPECT_LT(above.y, centre.y);

    for (Vec2 p : {Vec2{0, 0}, Vec2{17.5f, 901}, Vec2{float(c.width), float(c.height) / 3}}) {
        Vec3 w = camera->ScreenToWorldPoint(p);
        EXPECT_EQ(w.z, 0);
        Vec2 back = camera->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, p.x, 1e-2);
        EXPECT_NEAR(back.y, p.y, 1e-2);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraAspectTest,
                         ::testing::Values(AspectCase{540, 960, 11.04f, {0, 0, -10}},
                                           AspectCase{1080, 1920, 5, {2, -3, -10}},
                                           AspectCase{768, 1024, 8.28f, {0, 0, -10}},
                                           AspectCase{1170, 2532, 13.46f, {-1.5f, 4, 0}},
                                           AspectCase{1920, 1080, 5, {0, 0, -10}}));

TEST_F(RenderTest, SpriteScreenRectFollowsPivotScaleAndPixelsPerUnit) {
    // 5 units of half-height on 960 pixels: 96 pixels per unit.
    SpriteHandle centred = Square();
    SpriteHandle corner = Sprites::Create("test/corner", SolidImage(50, 100, 9, 9, 9),
                                          {.pivot = {0, 0}, .pixelsPerUnit = 50});
    AddSprite("centred", "Default", 0, {0, 0, 0}, centred);
    auto* scaled = AddSprite("corner", "Default", 0, {1, 1, 0}, corner);
    scaled->transform().SetLocalScale({2, 0.5f, 1});
    const FrameRecording& shot = Draw();
    EXPECT_EQ(shot.Find("centred")->rect, (ScreenRect{270 - 48, 480 - 48, 96, 96}));
    // 1 x 2 units, scaled to 2 x 1, its lower-left corner at world (1, 1).
    EXPECT_EQ(shot.Find("corner")->rect, (ScreenRect{270 + 96, 480 - 96 - 96, 192, 96}));
    EXPECT_EQ(*scaled->ScreenBounds(), shot.Find("corner")->rect);
}

TEST_F(RenderTest, FlipMirrorsTextureAboutThePivotAndRotationTurnsTheQuad) {
    SpriteHandle corner = Sprites::Create("test/flip", SolidImage(100, 100, 1, 2, 3),
                                          {.pivot = {0, 0}, .pixelsPerUnit = 100});
    auto* flipped = AddSprite("flipped", "Default", 0, {0, 0, 0}, corner);
    flipped->flipX = true;
    Renderer::RenderNow();
    const RenderFrame& frame = Renderer::LastFrame();
    ASSERT_EQ(frame.vertices.size(), 4u);
    // The picture's left edge (u0) is now at the pivot, its right edge one unit to the left.
    EXPECT_FLOAT_EQ(frame.vertices[0].x, 270);
    EXPECT_FLOAT_EQ(frame.vertices[0].u, corner->U0());
    EXPECT_FLOAT_EQ(frame.vertices[1].x, 270 - 96);
    EXPECT_EQ(Renderer::Recording()->Last().Find("flipped")->rect,
              (ScreenRect{270 - 96, 480 - 96, 96, 96}));

    flipped->flipX = false;
    flipped->transform().SetLocalEulerAngles({0, 0, 90});
    // Turned a quarter left about its lower-left corner: it now reaches left of the pivot.
    ScreenRect r = Draw().Find("flipped")->rect;
    EXPECT_NEAR(r.x, 270 - 96, 1e-3);
    EXPECT_NEAR(r.y, 480 - 96, 1e-3);
    EXPECT_NEAR(r.width, 96, 1e-3);
}

TEST_F(RenderTest, MainCameraPrefersTheTaggedOneAndWorldIsEmptyWithoutCamera) {
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera);
    camera->gameObject().SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), camera);  // the first made
    other->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), other);
    AddSprite("s", "Default", 0);
    camera->gameObject().SetActive(false);
    other->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_TRUE(Draw().Items().empty());
}

namespace {
struct ClickCounter : Component, PointerClickHandler {
    int clicks = 0;
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
};
}  // namespace

TEST_F(RenderTest, InputSeesTheWorldThroughTheMainCameraAndTheSortingKeys) {
    camera->transform().SetPosition({2, 1, -10});
    Vec2 world = Input::ScreenToWorld({270 + 96, 480});
    EXPECT_FLOAT_EQ(world.x, 3);
    EXPECT_FLOAT_EQ(world.y, 1);

    // Two overlapping areas: the tile drawn on the higher layer takes the tap although it is
    // farther away and older; its pictures are its children.
    auto makeTile = [&](const char* name, const char* layer, float z) {
        auto* tile = GameObject::Create(name);
        tile->transform().SetPosition({2, 1, z});
        tile->AddComponent<BoxCollider2D>(Vec2{1, 1});
        AddSprite("bg", layer, 0, {2, 1, z}, nullptr, &tile->transform());
        return tile->AddComponent<ClickCounter>();
    };
    ClickCounter* upper = makeTile("Upper", "Floor2", 10);
    ClickCounter* lower = makeTile("Lower", "Floor1", 0);
    Step();
    Input::InjectPointer({.pointerId = 0,
                          .kind = PointerKind::Touch,
                          .phase = PointerPhase::Down,
                          .screenPosition = {270, 480}});
    Step();
    Input::InjectPointer({.pointerId = 0,
                          .kind = PointerKind::Touch,
                          .phase = PointerPhase::Up,
                          .screenPosition = {270, 480}});
    Step();
    EXPECT_EQ(upper->clicks, 1);
    EXPECT_EQ(lower->clicks, 0);
}

// A frame with no camera (a scene that has none, or between scenes) draws no world sprite:
// not the previous frame's order, whose items are gone (read after free before).
TEST_F(RenderTest, AFrameWithoutACameraDrawsNoWorldAndTheNextCameraDrawsAgain) {
    AddSprite("a", "Floor1", 0);
    AddSprite("b", "Floor1", 1);
    ASSERT_EQ(Draw().Paths().size(), 2u);

    camera->gameObject().SetActive(false);
    EXPECT_TRUE(Draw().Paths().empty());
    EXPECT_TRUE(Draw().Paths().empty());

    camera->gameObject().SetActive(true);
    EXPECT_EQ(Draw().Paths(), (std::vector<std::string>{"a", "b"}));
}
