// A headless engine at 540 x 960 with a 1080 x 1920 canvas, for the UI toolkit's scenario tests:
// views and buttons on UI objects, taps through the real input path, and a clock in frames.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/Headless.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIAnimation.h"

namespace uitoolkit {

using namespace engine;

constexpr double FRAME = 1.0 / 60.0;

struct UiToolkitTest : ::testing::Test {
    GameObject* canvas = nullptr;

    void SetUp() override {
        Headless::Start({.assetsRoot = TILE_ASSETS_DIR});
        Renderer::SetBackend(std::make_unique<RecordingRenderBackend>());
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>();
        canvas->AddComponent<ui::CanvasScaler>();
    }
    void TearDown() override {
        game::UIAnimationSettings::ignoreTimeScale = true;
        Headless::Start();
    }

    // A UI object under `parent` (the canvas when null) with an image, `size` canvas units.
    GameObject* Widget(const char* name, Vec2 position = {}, Vec2 size = {200, 120},
                       GameObject* parent = nullptr) {
        GameObject* g = ui::CreateUiObject(name, &(parent ? parent : canvas)->transform(), size);
        g->GetComponent<ui::RectTransform>()->SetAnchoredPosition(position);
        g->AddComponent<ui::Image>();
        return g;
    }

    // Seconds of real time since the engine started.
    static double Now() { return Time::RealtimeSinceStartup(); }

    // A finger tap at the centre of `object`'s rectangle: down, a frame, up, a frame.
    static void Tap(GameObject* object) {
        ScreenRect r = object->GetComponent<ui::RectTransform>()->ScreenBounds();
        Headless::Tap({r.x + r.width / 2, r.y + r.height / 2});
    }
};

// Appends "<name>" to a journal each time it is called, with the real time of the call.
struct Journal {
    std::vector<std::string> entries;
    std::vector<double> times;
    engine::Function<void()> Note(std::string name) {
        return [this, name] {
            entries.push_back(name);
            times.push_back(Time::RealtimeSinceStartup());
        };
    }
    int Count(const std::string& name) const {
        return int(std::count(entries.begin(), entries.end(), name));
    }
};

}  // namespace uitoolkit
