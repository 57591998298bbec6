// Screen fitting on the phones and tablets the game meets: the UI's match weight, the
// backdrop's scale and the camera's size, applied when the scene starts and again when the
// screen changes.
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/Headless.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/ui/BoardView.h"
#include "game/ui/ScreenFitting.h"

namespace {

struct ScreenCase {
    const char* name;
    int width, height;
    float match;          // the canvas's match weight
    float backdropScale;  // the backdrop's uniform scale
    float cameraSize;     // the camera's orthographic size
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenFittingTest : public ::testing::TestWithParam<ScreenCase> {
  protected:
    void TearDown() override { engine::Headless::Start(); }
};

TEST_P(ScreenFittingTest, FitsTheScreenOnTheFirstFrameAndAfterEveryChange) {
    const ScreenCase& c = GetParam();
    engine::HeadlessDesc screen;
    screen.width = c.width;
    screen.height = c.height;
    engine::Headless::Start(screen);

    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<game::CameraFitWidth>();

    auto* canvasObject = engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::ui::Canvas>();
    auto* scaler = canvasObject->AddComponent<engine::ui::CanvasScaler>();
    scaler->matchWidthOrHeight = 0.5f;  // whatever the scene says, the fitting decides
    canvasObject->AddComponent<game::QNCanvasScaler>();

    auto* backdrop = engine::GameObject::Create("Backdrop");
    backdrop->transform().SetLocalScale({2, 2, 2});
    backdrop->AddComponent<game::BackgroundFitAll>();

    engine::Headless::Step();

    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match);
    EXPECT_NEAR(backdrop->transform().LocalScale().x, c.backdropScale, 1e-3);
    EXPECT_NEAR(backdrop->transform().LocalScale().y, c.backdropScale, 1e-3);
    EXPECT_NEAR(camera->orthographicSize, c.cameraSize, 1e-2);
    // The board's authored width stays visible on every screen.
    EXPECT_NEAR(camera->OrthographicHalfWidth(), 11.04 * 0.5625, 1e-3);

    // A later change of the screen (the window resized, the device turned) is followed in
    // the next frame, and turning back restores the first fit.
    for (auto [w, h] : {std::pair{c.height, c.width}, std::pair{c.width, c.height}}) {
        SCOPED_TRACE(testing::Message() << "screen " << w << "x" << h);
        engine::Screen::SetSize(w, h);
        engine::Headless::Step();
        const float aspect = float(w) / float(h);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, game::QNCanvasScaler::MatchFor(aspect));
        EXPECT_NEAR(backdrop->transform().LocalScale().x,
                    game::BackgroundFitAll::ScaleFor(aspect, 0.5625f), 1e-3);
        EXPECT_NEAR(camera->orthographicSize, 11.04f * 0.5625f / aspect, 1e-2);
        EXPECT_NEAR(camera->OrthographicHalfWidth(), 11.04 * 0.5625, 1e-3);
    }
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match);
    EXPECT_NEAR(camera->orthographicSize, c.cameraSize, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFittingTest,
                         ::testing::Values(ScreenCase{"Phone9x16", 540, 960, 0.0f, 1.0f, 11.04f},
                                           ScreenCase{"Tablet3x4", 768, 1024, 1.0f,
                                                      0.75f / 0.5625f + 0.05f, 8.28f},
                                           ScreenCase{"Phone9x19_5", 540, 1170, 0.0f, 1.0f,
                                                      11.04f * 0.5625f * 1170 / 540}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenFittingFormulas, MatchBackdropAndCameraAtTheEdges) {
    // Exactly 9:16 is not wider than 9:16.
    EXPECT_EQ(game::QNCanvasScaler::MatchFor(0.5625f), 0.0f);
    EXPECT_EQ(game::QNCanvasScaler::MatchFor(0.5626f), 1.0f);
    EXPECT_EQ(game::BackgroundFitAll::ScaleFor(0.5625f, 0.5625f), 1.0f);
    EXPECT_NEAR(game::BackgroundFitAll::ScaleFor(0.75f, 0.5625f), 1.3833f, 1e-4);
    EXPECT_NEAR(game::CameraFitWidth::SizeFor(11.04f, 0.5625f, 0.4615f), 13.455f, 1e-2);
}

// A level's tiles fitted into the band between the header and the bar: enlarged to fill it
// up to the cap, the authored size kept when it only just fits, smaller only where the
// authored size would overlap, and the tiles' centre moved to the band's centre.
TEST(BoardFitFormulas, FillTheBandUpToTheCapAndNeverPastIt) {
    struct Case {
        const char* name;
        float width, height;
        game::BoardExtent extent;
        float scale;  // expected; 0: the band's fill (checked against the room below)
    };
    const game::BoardView phone = game::FitBoardView(360, 800);
    const float room = phone.visibleHalfWidth - game::BoardFit::MARGIN;
    const Case cases[] = {
        {"three tiles: capped", 360, 800, {-1.8f, -0.6f, 1.8f, 0.6f}, game::BoardFit::MAX_SCALE},
        {"width fills the band", 360, 800, {-room / 1.5f, -1, room / 1.5f, 1}, 1.5f},
        {"as wide as the band: authored", 360, 800, {-room, -1, room, 1}, 1.0f},
        {"taller than a 3:4 band: smaller", 768, 1024, {-1, -8, 1, 8}, 0},
        {"empty: authored", 360, 800, {}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const game::BoardView view = game::FitBoardView(c.width, c.height);
        const game::BoardFit fit = game::FitBoardExtent(view, c.extent);
        if (c.scale > 0) {
            EXPECT_NEAR(fit.scale, c.scale, 1e-4);
        } else {
            EXPECT_LT(fit.scale, 1.0f);
            EXPECT_NEAR(8 * fit.scale, view.visibleHalfHeight - game::BoardFit::MARGIN, 1e-4);
        }
    }
    // Off-centre tiles are moved so their middle stands on the band's centre.
    const game::BoardFit fit = game::FitBoardExtent(phone, {0, 0, 2.4f, 1.2f});
    EXPECT_NEAR(fit.offset.x + 1.2f * fit.scale, 0, 1e-4);
    EXPECT_NEAR(fit.offset.y + 0.6f * fit.scale, 0, 1e-4);
}

TEST(ScreenFittingMissingParts, LogAndLeaveTheSceneAsItIs) {
    engine::Headless::Start();
    engine::LogCapture capture;
    auto* canvasObject = engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<game::QNCanvasScaler>();  // no CanvasScaler beside it
    auto* fit = engine::GameObject::Create("Fit");
    fit->AddComponent<game::CameraFitWidth>();  // no camera anywhere
    auto* backdrop = engine::GameObject::Create("Backdrop");
    backdrop->AddComponent<game::BackgroundFitAll>();
    engine::Headless::Step();
    EXPECT_TRUE(capture.Contains("QNCanvasScaler: no CanvasScaler"));
    EXPECT_TRUE(capture.Contains("CameraFitWidth: no camera"));
    EXPECT_TRUE(capture.Contains("BackgroundFitAll: no camera"));
    EXPECT_FLOAT_EQ(backdrop->transform().LocalScale().x, 1.0f);
    engine::Headless::Start();
}

}  // namespace
