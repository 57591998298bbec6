// Anchors, pivots and the canvas scaler place rectangles on screens of several shapes.
#include <cmath>

#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

void ExpectRect(const ScreenRect& got, float x, float y, float w, float h, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.x, x, 0.01f);
    EXPECT_NEAR(got.y, y, 0.01f);
    EXPECT_NEAR(got.width, w, 0.01f);
    EXPECT_NEAR(got.height, h, 0.01f);
}

struct ScreenCase {
    int width, height;
};

using UiLayout = UiTest;

// One tree, laid out again for each screen: every element keeps its place relative to its
// anchors, in reference units scaled by the factor the screen's aspect picks.
TEST_F(UiLayout, AnchorsAndPivotsPlaceRectanglesOnEveryScreenShape) {
    Canvas* canvas = MakeCanvas();
    Transform* root = &canvas->transform();
    RectTransform* corner = MakeRect("Corner", root, {200, 100}, {1, 1}, {1, 1}, {-20, -30});
    RectTransform* stretched = MakeRect("Stretched", root, {});
    stretched->Stretch({10, 20}, {30, 40});
    RectTransform* bottom = MakeRect("Bottom", root, {100, 80}, {0.5f, 0}, {0, 0}, {50, 60});
    RectTransform* half = MakeRect("Half", &stretched->transform(), {0, 0});
    half->anchorMin = {0, 0};
    half->anchorMax = {0.5f, 1};

    const ScreenCase screens[] = {{540, 960}, {1080, 2340}, {1536, 2048}, {1920, 1080}};
    for (const ScreenCase& sc : screens) {
        SCOPED_TRACE(testing::Message() << sc.width << " x " << sc.height);
        Screen::SetSize(sc.width, sc.height);
        float w = float(sc.width), h = float(sc.height);
        // Wider than 9:16 follows the height, otherwise the width.
        float match = w / h > 0.5625f ? 1.0f : 0.0f;
        canvas->gameObject().GetComponent<CanvasScaler>()->matchWidthOrHeight = match;
        float s = match == 0 ? w / 1080 : h / 1920;
        EXPECT_NEAR(canvas->ScaleFactor(), s, 1e-5f);
        ExpectRect(corner->ScreenBounds(), w - 220 * s, 30 * s, 200 * s, 100 * s, "corner");
        ExpectRect(stretched->ScreenBounds(), 10 * s, 40 * s, w - 40 * s, h - 60 * s, "stretched");
        ExpectRect(bottom->ScreenBounds(), w / 2 + 50 * s, h - 140 * s, 100 * s, 80 * s, "bottom");
        ExpectRect(half->ScreenBounds(), 10 * s, 40 * s, (w - 40 * s) / 2, h - 60 * s, "half");
        // What is drawn agrees with the layout.
        Image* image = corner->gameObject().GetComponent<Image>();
        if (!image) image = corner->gameObject().AddComponent<Image>();
        const DrawRecord* drawn = Draw().Find("Canvas/Corner");
        ASSERT_NE(drawn, nullptr);
        ExpectRect(drawn->rect, w - 220 * s, 30 * s, 200 * s, 100 * s, "drawn corner");
        EXPECT_EQ(drawn->pass, DrawPass::Canvas);
    }
}

struct ScalerCase {
    Vec2 screen;
    float match;
    float expected;
};

TEST(UiCanvasScalerFactor, BlendsWidthAndHeightInLogSpace) {
    const Vec2 reference{1080, 1920};
    const ScalerCase cases[] = {
        {{1080, 1920}, 0, 1},
        {{1080, 1920}, 1, 1},
        {{540, 960}, 0.5f, 0.5f},
        {{1536, 2048}, 0, 1536.0f / 1080},
        {{1536, 2048}, 1, 2048.0f / 1920},
        {{1536, 2048}, 0.5f, std::sqrt(1536.0f / 1080 * 2048.0f / 1920)},
        {{1080, 2340}, 0, 1},
        {{1080, 2340}, 1, 2340.0f / 1920},
        {{1920, 1080}, 0.25f, std::pow(1920.0f / 1080, 0.75f) * std::pow(1080.0f / 1920, 0.25f)},
        {{0, 960}, 0, 1},  // a collapsed screen falls back to 1
    };
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        EXPECT_NEAR(engine::ui::CanvasScaler::ScaleFactor(c.screen, reference, c.match), c.expected,
                    1e-5f);
    }
}

TEST_F(UiLayout, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* r =
        MakeRect("Box", &canvas->transform(), {100, 100}, {0, 1}, {0.5f, 0.5f}, {60, -60});
    // Canvas 1080 x 1920, origin at its centre: the top-left anchor is at (-540, 960).
    EXPECT_FLOAT_EQ(r->transform().LocalPosition().x, -480);
    EXPECT_FLOAT_EQ(r->transform().LocalPosition().y, 900);
    // A move tween or a punch writes the Transform; the anchored position follows.
    r->transform().SetLocalPosition({-430, 880, 0});
    EXPECT_EQ(r->AnchoredPosition(), (Vec2{110, -80}));
    // The element keeps that offset from its anchor when the screen changes shape.
    Screen::SetSize(540, 1200);
    r->Refresh();
    EXPECT_FLOAT_EQ(r->transform().LocalPosition().y, 1200 - 80);
}

TEST_F(UiLayout, ParentScaleAndRotationCarryToChildren) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("Parent", &canvas->transform(), {200, 100});
    RectTransform* child = MakeRect("Child", &parent->transform(), {});
    child->Stretch();
    parent->transform().SetLocalScale({2, 2, 1});
    // 200 x 100 units at scale 2, on a 540-wide screen (0.5 pixel per unit): 200 x 100 px.
    ExpectRect(child->ScreenBounds(), 170, 430, 200, 100, "scaled");
    parent->transform().SetLocalScale({1, 1, 1});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    ExpectRect(child->ScreenBounds(), 245, 430, 50, 100, "turned a quarter");
    EXPECT_TRUE(child->ContainsScreenPoint({270, 440}));   // inside the turned box
    EXPECT_FALSE(child->ContainsScreenPoint({310, 480}));  // inside the unturned one only
}

TEST_F(UiLayout, SizeAndNativeSize) {
    Canvas* canvas = MakeCanvas();
    RectTransform* r = MakeRect("Box", &canvas->transform(), {10, 10});
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 0};  // stretched across, fixed height
    r->SetSize({500, 300});
    EXPECT_EQ(r->sizeDelta, (Vec2{500 - 1080, 300}));
    EXPECT_EQ(r->Size(), (Vec2{500, 300}));

    ImageData pixels{64, 32, std::vector<uint8_t>(64 * 32 * 4, 255)};
    auto* image = r->gameObject().AddComponent<Image>(
        Sprites::Create("test/native", pixels, {.pixelsPerUnit = 50}));
    image->SetNativeSize();  // 50 pixels per unit: each pixel is 2 canvas units
    EXPECT_EQ(r->Size(), (Vec2{128, 64}));
}

}  // namespace
}  // namespace uitest
