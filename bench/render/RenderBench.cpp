// One frame of a level-sized world: 500 sprites (a board of tiles, each a base, a picture and
// sometimes a shade, over several floors) through Engine::Frame — update and batch building,
// with a backend that draws nothing — and the same frame into the recording backend that
// headless tests use. Reports the draw calls, which stay a handful.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

constexpr int SPRITES = 500;

// Builds tiles until there are SPRITES sprites; returns the count.
int BuildBoard() {
    Engine::Reset();
    Screen::SetSize(1080, 1920);
    Resources::SetRoot(TILE_ASSETS_DIR);
    SortingLayers::Set(
        {"Background", "Default", "Floor1", "Floor2", "Floor3", "Floor4", "Hover", "Move"});
    auto* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0, 0, -10});
    camera->AddComponent<Camera>()->orthographicSize = 11.04f;
    SpriteDesc board{.pixelsPerUnit = 160.0f / 1.2f};
    SpriteHandle base = Sprites::Load("Board/tile", board);
    SpriteHandle shade = Sprites::Load("Board/tile_shade", board);
    int sprites = 0;
    for (int i = 0; sprites < SPRITES; ++i) {
        int floor = i % 4, x = (i / 4) % 7 - 3, y = (i / 28) % 8 - 4;
        auto* tile = GameObject::Create(Str("Tile", i));
        tile->transform().SetPosition({x * 1.2f + floor * 0.3f, y * 1.2f, 800.0f - i});
        std::string layer = Str("Floor", floor + 1);
        int order = x - 20 * y + 400;
        auto add = [&](const char* name, SpriteHandle s) {
            if (sprites >= SPRITES) return;
            GameObject::Create(name, &tile->transform())
                ->AddComponent<SpriteRenderer>(std::move(s), layer, order);
            ++sprites;
        };
        add("bg", base);
        add("icon", Sprites::Load(Str("Sprite/fruits/", 1 + i % 20), board));
        if (floor < 3) add("shadow", shade);
    }
    return sprites;
}

void Report(benchmark::State& state) {
    const RenderStats& stats = Renderer::Stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["sprites"] = stats.sprites;
    state.counters["triangles"] = stats.triangles;
}

void BM_Frame500Sprites(benchmark::State& state) {
    BuildBoard();
    Renderer::SetBackend(std::make_unique<NullRenderBackend>());
    Engine::Frame(1.0 / 60);  // Awake and Start out of the way
    for (auto _ : state) Engine::Frame(1.0 / 60);
    Report(state);
}
BENCHMARK(BM_Frame500Sprites)->Unit(benchmark::kMicrosecond);

void BM_Frame500SpritesRecorded(benchmark::State& state) {
    BuildBoard();
    Renderer::SetBackend(std::make_unique<RecordingRenderBackend>());
    Engine::Frame(1.0 / 60);
    for (auto _ : state) Engine::Frame(1.0 / 60);
    Report(state);
}
BENCHMARK(BM_Frame500SpritesRecorded)->Unit(benchmark::kMicrosecond);

}  // namespace
