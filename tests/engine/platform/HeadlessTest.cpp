#include "engine/platform/headless/Headless.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {
struct Tappable : Component, PointerClickHandler {
    int clicks = 0;
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
};
}  // namespace

TEST(Headless, FixedStepsAdvanceTheClocksExactly) {
    Headless::Start({.fixedStep = 0.02});
    Headless::Advance(0.3);
    EXPECT_EQ(Time::FrameCount(), 15);
    EXPECT_NEAR(Time::GameTime(), 0.3, 1e-9);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.3, 1e-9);
    int frames = 0;
    EXPECT_TRUE(Headless::AdvanceUntil([&] { return ++frames == 4; }, 1.0));
    EXPECT_FALSE(Headless::AdvanceUntil([] { return false; }, 0.1));
    Headless::Start();
}

TEST(Headless, ScriptedTapReachesAnAreaThroughTheInputPath) {
    Headless::Start({.width = 400, .height = 800});
    EXPECT_EQ(Screen::Width(), 400);
    // Screen pixels straight to world units: the camera is not part of this test.
    Input::SetScreenToWorld([](Vec2 p) { return p; });
    auto* g = GameObject::Create("Button");
    g->transform().SetPosition({100, 100, 0});
    g->AddComponent<BoxCollider2D>()->size = {50, 50};
    auto* t = g->AddComponent<Tappable>();
    Headless::Step();
    Headless::Tap({110, 90});
    Headless::Tap({300, 300});
    EXPECT_EQ(t->clicks, 1);
    Input::SetScreenToWorld(nullptr);
    Headless::Start();
}
