// A clean engine with the recording backend, a chosen screen size and helpers to build UI
// trees and to tap and drag through the real input path.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/core/EngineFixture.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

struct UiTest : enginetest::EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetRoot(TILE_ASSETS_DIR);
        Screen::SetSize(540, 960);
        Renderer::SetBackend(std::make_unique<RecordingRenderBackend>());
    }
    void TearDown() override {
        Renderer::ClearCanvasSources();
        EngineTest::TearDown();
        Screen::Reset();
    }

    // A root canvas scaled from the 1080 x 1920 reference with the given match weight.
    static Canvas* MakeCanvas(const char* name = "Canvas", int order = 0, float match = 0) {
        GameObject* g = GameObject::Create(name);
        auto* canvas = g->AddComponent<Canvas>();
        canvas->sortingOrder = order;
        g->AddComponent<CanvasScaler>()->matchWidthOrHeight = match;
        return canvas;
    }
    // A UI object with fixed anchors at `anchor`, pivot `pivot`, `size` and `position`.
    static RectTransform* MakeRect(const char* name, Transform* parent, Vec2 size,
                                   Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f},
                                   Vec2 position = {}) {
        GameObject* g = CreateUiObject(name, parent, size);
        auto* r = g->GetComponent<RectTransform>();
        r->anchorMin = r->anchorMax = anchor;
        r->pivot = pivot;
        r->SetAnchoredPosition(position);
        return r;
    }
    static Image* MakeImage(const char* name, Transform* parent, Vec2 size, Vec2 position = {}) {
        RectTransform* r = MakeRect(name, parent, size, {0.5f, 0.5f}, {0.5f, 0.5f}, position);
        return r->gameObject().AddComponent<Image>();
    }

    static void Pointer(PointerPhase phase, Vec2 at, int id = 1) {
        Input::InjectPointer(
            {.pointerId = id, .kind = PointerKind::Touch, .phase = phase, .screenPosition = at});
    }
    // A touch down and up at one place, a frame each.
    static void Tap(Vec2 at) {
        Pointer(PointerPhase::Down, at);
        Step();
        Pointer(PointerPhase::Up, at);
        Step();
    }
    // A touch that goes down at `from`, moves to `to` in `steps` frames and, with release, lifts.
    static void Drag(Vec2 from, Vec2 to, int steps, bool release = true) {
        Pointer(PointerPhase::Down, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            Pointer(PointerPhase::Move, from + (to - from) * (float(i) / float(steps)));
            Step();
        }
        if (release) {
            Pointer(PointerPhase::Up, to);
            Step();
        }
    }
    static const FrameRecording& Draw() {
        Renderer::RenderNow();
        return Renderer::Recording()->Last();
    }
};

}  // namespace uitest
