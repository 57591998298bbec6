// Image geometry: fills (horizontal, vertical, radial), nine-slice borders and kept aspect.
#include <cmath>

#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

constexpr float PI = 3.14159265358979f;

float QuadArea(const UiQuad& q) {
    float a = 0;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = q.pos[i], n = q.pos[(i + 1) % 4];
        a += p.x * n.y - n.x * p.y;
    }
    return std::fabs(a) * 0.5f;
}

float TotalArea(const std::vector<UiQuad>& quads) {
    float a = 0;
    for (auto& q : quads) a += QuadArea(q);
    return a;
}

// Every corner's texture coordinate is where that corner lies in the picture.
void ExpectUvFollowsPosition(const std::vector<UiQuad>& quads, const Rect& r) {
    for (auto& q : quads)
        for (int i = 0; i < 4; ++i) {
            float nx = (q.pos[i].x - r.x) / r.width, ny = (q.pos[i].y - r.y) / r.height;
            EXPECT_NEAR(q.uv[i].x, nx, 1e-5f);
            EXPECT_NEAR(q.uv[i].y, 1 - ny, 1e-5f);
            EXPECT_GE(nx, -1e-5f);
            EXPECT_LE(nx, 1 + 1e-5f);
            EXPECT_GE(ny, -1e-5f);
            EXPECT_LE(ny, 1 + 1e-5f);
        }
}

struct LinearCase {
    FillMethod method;
    FillOrigin origin;
    float amount;
    Rect expected;  // the filled part of a 200 x 100 rectangle at (-100, -50)
};

TEST(UiImageFill, LinearFillsCoverTheAmountFromTheirOrigin) {
    const Rect rect{-100, -50, 200, 100};
    const LinearCase cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.25f, {-100, -50, 50, 100}},
        {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {50, -50, 50, 100}},
        {FillMethod::Horizontal, FillOrigin::Left, 1, {-100, -50, 200, 100}},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.6f, {-100, -50, 200, 60}},
        {FillMethod::Vertical, FillOrigin::Top, 0.6f, {-100, -10, 200, 60}},
    };
    for (const LinearCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.method) << "/" << int(c.origin) << " at " << c.amount);
        ImageShape shape{.type = ImageType::Filled,
                         .fillMethod = c.method,
                         .fillOrigin = c.origin,
                         .fillAmount = c.amount};
        std::vector<UiQuad> quads;
        BuildImageQuads(shape, rect, {0.5f, 0.5f}, quads);
        ASSERT_EQ(quads.size(), 1u);
        const UiQuad& q = quads[0];
        EXPECT_NEAR(q.pos[3].x, c.expected.x, 1e-4f);  // bottom-left corner
        EXPECT_NEAR(q.pos[3].y, c.expected.y, 1e-4f);
        EXPECT_NEAR(q.pos[1].x, c.expected.x + c.expected.width, 1e-4f);  // top-right
        EXPECT_NEAR(q.pos[1].y, c.expected.y + c.expected.height, 1e-4f);
        ExpectUvFollowsPosition(quads, rect);
    }
    std::vector<UiQuad> none;
    BuildImageQuads({.type = ImageType::Filled, .fillAmount = 0}, rect, {0.5f, 0.5f}, none);
    EXPECT_TRUE(none.empty());
}

// Area of a radial fill on the unit square [-1, 1]^2 (area 4) swept from the top clockwise
// through `amount` of a turn, the angle measured on the square.
float RadialArea(float amount) {
    float total = 0;
    for (int k = 0; k < 4; ++k) {
        float f = std::fmin(1, std::fmax(0, amount * 4 - k));
        float t = std::tan(f * PI / 2);
        total += f >= 1 ? 1 : (t <= 1 ? t / 2 : 1 - 1 / (2 * t));
    }
    return total;
}

struct RadialCase {
    float amount;
    bool clockwise;
    Vec2 inside;   // a point (fractions of the rectangle) that must be covered
    Vec2 outside;  // one that must not
};

bool Covers(const std::vector<UiQuad>& quads, Vec2 p) {
    auto inTriangle = [](Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
        auto cross = [](Vec2 o, Vec2 u, Vec2 v) {
            return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
        };
        float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        return !(neg && pos);
    };
    for (auto& q : quads)
        if (inTriangle(q.pos[0], q.pos[1], q.pos[2], p) ||
            inTriangle(q.pos[0], q.pos[2], q.pos[3], p))
            return true;
    return false;
}

TEST(UiImageFill, RadialFillSweepsFromTheTopInEitherDirection) {
    const Rect rect{0, 0, 200, 100};  // not square: angles are taken on the picture
    const RadialCase cases[] = {
        {0.125f, true, {0.6f, 0.95f}, {0.95f, 0.6f}},  // an eighth: top edge up to the corner
        {0.25f, true, {0.95f, 0.6f}, {0.4f, 0.9f}},    // the top-right quarter
        {0.375f, true, {0.95f, 0.2f}, {0.4f, 0.1f}},
        {0.5f, true, {0.6f, 0.1f}, {0.4f, 0.1f}},  // the right half
        {0.8f, true, {0.05f, 0.4f}, {0.3f, 0.95f}},
        {1, true, {0.3f, 0.95f}, {2, 2}},
        {0.25f, false, {0.05f, 0.6f}, {0.95f, 0.6f}},  // counter-clockwise: top-left quarter
        {0.625f, false, {0.6f, 0.05f}, {0.95f, 0.2f}},
    };
    for (const RadialCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << (c.clockwise ? " cw" : " ccw"));
        ImageShape shape{.type = ImageType::Filled,
                         .fillMethod = FillMethod::Radial360,
                         .fillAmount = c.amount,
                         .fillClockwise = c.clockwise};
        std::vector<UiQuad> quads;
        BuildImageQuads(shape, rect, {0.5f, 0.5f}, quads);
        EXPECT_NEAR(TotalArea(quads), RadialArea(c.amount) / 4 * rect.width * rect.height, 0.5f);
        ExpectUvFollowsPosition(quads, rect);
        EXPECT_TRUE(Covers(quads, {c.inside.x * rect.width, c.inside.y * rect.height}));
        EXPECT_FALSE(Covers(quads, {c.outside.x * rect.width, c.outside.y * rect.height}));
    }
}

TEST(UiImageSliced, CornersKeepTheirSizeAndShrinkOnlyWhenTheyMustFit) {
    ImageShape shape{.type = ImageType::Sliced,
                     .pixelSize = {100, 80},
                     .border = {.left = 20, .bottom = 10, .right = 30, .top = 40},
                     .unitsPerPixel = 2};
    std::vector<UiQuad> quads;
    BuildImageQuads(shape, {0, 0, 400, 300}, {0.5f, 0.5f}, quads);
    ASSERT_EQ(quads.size(), 9u);
    // Bottom-left corner: 20 x 10 pixels at 2 units each, texture 20/100 x 10/80 of the picture.
    const UiQuad& bl = quads[0];
    EXPECT_FLOAT_EQ(bl.pos[1].x, 40);
    EXPECT_FLOAT_EQ(bl.pos[0].y, 20);
    EXPECT_FLOAT_EQ(bl.uv[1].x, 0.2f);
    EXPECT_FLOAT_EQ(bl.uv[0].y, 1 - 10.0f / 80);
    // Top-right corner: 30 x 40 pixels.
    const UiQuad& tr = quads[8];
    EXPECT_FLOAT_EQ(tr.pos[0].x, 400 - 60);
    EXPECT_FLOAT_EQ(tr.pos[3].y, 300 - 80);
    EXPECT_FLOAT_EQ(tr.uv[0].x, 0.7f);
    EXPECT_FLOAT_EQ(tr.uv[3].y, 40.0f / 80);
    EXPECT_NEAR(TotalArea(quads), 400 * 300, 0.01f);

    // Narrower than its left and right borders (40 + 60 units): they share the width 2 : 3.
    quads.clear();
    BuildImageQuads(shape, {0, 0, 50, 300}, {0.5f, 0.5f}, quads);
    EXPECT_EQ(quads.size(), 6u);  // no middle column
    EXPECT_FLOAT_EQ(quads[0].pos[1].x, 20);
    EXPECT_NEAR(TotalArea(quads), 50 * 300, 0.01f);
}

TEST(UiImageSimple, PreserveAspectFitsThePictureAtThePivot) {
    ImageShape shape{.preserveAspect = true, .pixelSize = {100, 50}};
    std::vector<UiQuad> quads;
    BuildImageQuads(shape, {-100, -100, 200, 200}, {0.5f, 0.5f}, quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].pos[3].y, -50);  // 200 x 100, centred
    EXPECT_FLOAT_EQ(quads[0].pos[0].y, 50);
    quads.clear();
    BuildImageQuads(shape, {0, 0, 200, 200}, {0, 0}, quads);  // pivot at the bottom
    EXPECT_FLOAT_EQ(quads[0].pos[3].y, 0);
    EXPECT_FLOAT_EQ(quads[0].pos[0].y, 100);
}

using UiImageDraw = UiTest;

TEST_F(UiImageDraw, CanvasDrawsImagesInTreeOrderOverTheWorld) {
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    ImageData pixels{4, 4, std::vector<uint8_t>(64, 255)};
    auto* world = GameObject::Create("World")->AddComponent<SpriteRenderer>(
        Sprites::Create("test/world", pixels), "Default", 1000);
    (void)world;
    Canvas* canvas = MakeCanvas();
    Image* back = MakeImage("Back", &canvas->transform(), {400, 400});
    Image* front = MakeImage("Front", &canvas->transform(), {200, 200});
    back->color = {1, 0, 0, 1};
    front->color = {0, 0, 1, 0.5f};
    const FrameRecording& shot = Draw();
    EXPECT_TRUE(shot.DrawnAbove("Canvas/Back", "World"));
    EXPECT_TRUE(shot.DrawnAbove("Canvas/Front", "Canvas/Back"));
    EXPECT_EQ(shot.TopmostAt({270, 480})->path, "Canvas/Front");
    EXPECT_FLOAT_EQ(shot.Find("Front")->color.a, 0.5f);
    // Everything is on the shared atlas: one draw call for world and canvas.
    EXPECT_EQ(shot.Stats().drawCalls, 1);

    // A CanvasGroup fades everything below it; alpha 0 draws nothing.
    auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(Draw().Find("Front")->color.a, 0.25f);
    group->SetAlpha(0);
    EXPECT_FALSE(Draw().IsDrawn("Front"));
}

TEST_F(UiImageDraw, MasksClipAndCullWhatLiesOutside) {
    Canvas* canvas = MakeCanvas();
    RectTransform* window = MakeRect("Window", &canvas->transform(), {400, 400});
    window->gameObject().AddComponent<RectMask>();
    MakeImage("Inside", &window->transform(), {100, 100});
    MakeImage("Far", &window->transform(), {100, 100}, {0, 600});
    const FrameRecording& shot = Draw();
    EXPECT_TRUE(shot.IsDrawn("Window/Inside"));
    EXPECT_FALSE(shot.IsDrawn("Window/Far"));
    const DrawItem* inside = nullptr;
    for (const DrawItem* item : Renderer::LastFrame().items)
        if (item->object && item->object->Name() == "Inside") inside = item;
    ASSERT_NE(inside, nullptr);
    EXPECT_TRUE(inside->clip.enabled);
    EXPECT_EQ(inside->clip.width, 200);  // 400 units at half a pixel each
    EXPECT_EQ(inside->clip.x, 170);
}

}  // namespace
}  // namespace uitest
