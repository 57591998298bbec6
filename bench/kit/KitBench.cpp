// Ten popups of the scene kit animating at once: each one the popup form (dimming sheet,
// sliced panel with its QNUIView, title ribbon, close button) with a text, a picture and two
// captioned buttons, all opening and closing in turn so their show and hide tweens, view
// routines and button punches run in every measured frame. Through Engine::Frame with a
// backend that draws nothing: update, routines, tweens, layout and batch building. Reports
// draw calls, items drawn and the active tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/ui/SceneKit.h"

using namespace engine;
namespace kit = game::kit;

namespace {

constexpr int POPUPS = 10;
// Frames between opening and closing: the 0.3 s show, a pause, the 0.25 s hide.
constexpr int FRAMES_PER_ROUND = 45;

class BenchPopup : public game::PopupBase {};

struct Scene {
    std::vector<BenchPopup*> popups;
    std::vector<game::QNUIButton*> buttons;
};

Scene Build() {
    Engine::Reset();
    Screen::SetSize(1080, 1920);
    Resources::SetRoot(TILE_ASSETS_DIR);
    Renderer::SetBackend(std::make_unique<NullRenderBackend>());
    auto* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<ui::Canvas>();
    root->AddComponent<ui::CanvasScaler>();
    Scene scene;
    for (int i = 0; i < POPUPS; ++i) {
        scene.popups.push_back(kit::BuildPopup<BenchPopup>(
            &root->transform(),
            {.name = Str("Popup", i),
             .panelSize = {700, 800},
             .panelPosition = {-180.0f + 40 * i, -300.0f + 60 * i},
             .title = Str("Popup ", i)},
            [&](BenchPopup&, const kit::PopupParts& parts) {
                Transform* c = &parts.content->transform();
                kit::Label(c, {.place = {.position = {0, 150}, .size = {600, 120}},
                               .text = "Ten at once",
                               .color = kit::INK});
                kit::Image(c, {.place = {.size = {140, 140}}, .sprite = "UI/coins/coin_pack_2"});
                scene.buttons.push_back(kit::Button(
                    c,
                    {.place = {.position = {-150, -220}, .size = {260, 120}}, .caption = "Buy"}));
                scene.buttons.push_back(
                    kit::Button(c, {.place = {.position = {150, -220}, .size = {260, 120}},
                                    .sprite = "UI/buttons/btn_blue",
                                    .caption = "Watch"}));
            }));
    }
    Engine::Frame(1.0 / 60);
    return scene;
}

// Opens every popup, lets the shows play, taps the buttons (punches), closes them all.
void Round(Scene& scene, int frame) {
    const int at = frame % FRAMES_PER_ROUND;
    if (at == 0)
        for (auto* p : scene.popups) p->Open();
    if (at == 20)
        for (auto* b : scene.buttons) b->OnPointerClick();
    if (at == 28)
        for (auto* p : scene.popups) p->Close("bench");
}

void BM_TenPopupsAnimating(benchmark::State& state) {
    Scene scene = Build();
    int frame = 0;
    double tweens = 0, drawCalls = 0, items = 0, samples = 0;
    for (auto _ : state) {
        Round(scene, frame++);
        Engine::Frame(1.0 / 60);
        const RenderStats& stats = Renderer::Stats();
        tweens += Tweens::ActiveCount();
        drawCalls += stats.drawCalls;
        items += stats.sprites;
        ++samples;
    }
    state.counters["draw_calls"] = drawCalls / samples;
    state.counters["items"] = items / samples;
    state.counters["tweens"] = tweens / samples;
    Engine::Reset();
}
BENCHMARK(BM_TenPopupsAnimating)->Unit(benchmark::kMicrosecond);

// The same ten popups standing open: the canvas's cost without animation, for comparison.
void BM_TenPopupsOpen(benchmark::State& state) {
    Scene scene = Build();
    for (auto* p : scene.popups) p->Open();
    for (int i = 0; i < 60; ++i) Engine::Frame(1.0 / 60);
    for (auto _ : state) Engine::Frame(1.0 / 60);
    const RenderStats& stats = Renderer::Stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["items"] = stats.sprites;
    Engine::Reset();
}
BENCHMARK(BM_TenPopupsOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
