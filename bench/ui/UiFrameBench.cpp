// One frame with a level-sized world (500 sprites on four floors) under a screen-sized UI of
// 200 elements (panels, buttons with captions, filled bars, a scrolling recycled grid) through
// Engine::Frame: update, layout, batch building, with a backend that draws nothing. Also the
// canvas pass alone, and a frame while the grid scrolls (cells recycled and rebound). Reports
// draw calls, items drawn and triangles.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecycledGrid.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr int SPRITES = 500;
constexpr int UI_ELEMENTS = 200;

void BuildWorld() {
    SortingLayers::Set({"Background", "Default", "Floor1", "Floor2", "Floor3", "Floor4"});
    auto* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0, 0, -10});
    camera->AddComponent<Camera>()->orthographicSize = 11.04f;
    SpriteDesc board{.pixelsPerUnit = 160.0f / 1.2f};
    SpriteHandle base = Sprites::Load("Board/tile", board);
    for (int i = 0; i < SPRITES / 2; ++i) {
        int floor = i % 4, x = (i / 4) % 7 - 3, y = (i / 28) % 9 - 4;
        auto* tile = GameObject::Create(Str("Tile", i));
        tile->transform().SetPosition({x * 1.2f + floor * 0.3f, y * 1.2f, 0});
        std::string layer = Str("Floor", floor + 1);
        GameObject::Create("bg", &tile->transform())->AddComponent<SpriteRenderer>(base, layer, 0);
        GameObject::Create("icon", &tile->transform())
            ->AddComponent<SpriteRenderer>(Sprites::Load(Str("Sprite/fruits/", 1 + i % 20), board),
                                           layer, 1);
    }
}

GameObject* Ui(const std::string& name, Transform* parent, Vec2 size, Vec2 position) {
    GameObject* g = CreateUiObject(name, parent, size);
    g->GetComponent<RectTransform>()->SetAnchoredPosition(position);
    return g;
}

// Builds UI_ELEMENTS elements (objects drawing an image or a text); returns the grid.
RecycledGrid* BuildUi() {
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    Transform* top = &root->transform();
    SpriteHandle panel = Sprites::Load("UI/panels/panel", {.border = {48, 48, 48, 48}});
    SpriteHandle button = Sprites::Load("UI/buttons/btn_green", {.border = {44, 46, 44, 36}});
    SpriteHandle bar = Sprites::Load("UI/stars/starbar_fill");
    int elements = 0;
    // A header of 20 buttons with captions (40 elements) and 20 filled bars.
    for (int i = 0; i < 20; ++i) {
        GameObject* b =
            Ui(Str("Button", i), top, {180, 90}, {-450.0f + (i % 5) * 225, 850.0f - (i / 5) * 110});
        b->AddComponent<Image>(button)->type = ImageType::Sliced;
        b->AddComponent<Button>();
        Ui("Caption", &b->transform(), {160, 60}, {})->AddComponent<Text>(Str("Go ", i), 36);
        GameObject* f =
            Ui(Str("Bar", i), top, {200, 30}, {-450.0f + (i % 5) * 225, 380.0f - (i / 5) * 50});
        auto* fill = f->AddComponent<Image>(bar);
        fill->type = ImageType::Filled;
        fill->fillMethod = i % 2 ? FillMethod::Radial360 : FillMethod::Horizontal;
        fill->SetFillAmount(0.1f + 0.04f * i);
        elements += 3;
    }
    // A list panel with a grid whose live cells (image + caption) make up the rest.
    GameObject* list = Ui("List", top, {1000, 800}, {0, -450});
    list->AddComponent<Image>(panel)->type = ImageType::Sliced;
    list->AddComponent<RectMask>();
    ++elements;
    GameObject* content = Ui("Content", &list->transform(), {0, 0}, {});
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->content = content->GetComponent<RectTransform>();
    auto* grid = list->AddComponent<RecycledGrid>();
    grid->columns = 5;
    grid->cellSize = {180, 90};
    grid->spacing = {10, 10};
    grid->marginRows = 1;
    grid->createCell = [button](Transform* parent) {
        GameObject* cell = CreateUiObject("Cell", parent);
        cell->AddComponent<Image>(button)->type = ImageType::Sliced;
        Ui("Caption", &cell->transform(), {160, 60}, {})->AddComponent<Text>("", 32);
        return cell;
    };
    grid->bindCell = [](GameObject& cell, int index) {
        cell.GetComponentInChildren<Text>(true)->text = std::to_string(index + 1);
    };
    grid->SetCount(1000);
    elements += 2 * grid->ActiveCellCount();
    // Plain images up to the total.
    for (int i = 0; elements < UI_ELEMENTS; ++i, ++elements)
        Ui(Str("Dot", i), top, {30, 30}, {-500.0f + (i % 30) * 34, 60.0f + (i / 30) * 34})
            ->AddComponent<Image>();
    return grid;
}

void Setup() {
    Engine::Reset();
    Screen::SetSize(1080, 1920);
    Resources::SetRoot(TILE_ASSETS_DIR);
    Renderer::SetBackend(std::make_unique<NullRenderBackend>());
}

void Report(benchmark::State& state) {
    const RenderStats& stats = Renderer::Stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["items"] = stats.sprites;
    state.counters["triangles"] = stats.triangles;
}

// The whole frame: world and canvas, update and batch building.
void BM_FrameWorldAndUi(benchmark::State& state) {
    Setup();
    BuildWorld();
    BuildUi();
    Engine::Frame(1.0 / 60);
    for (auto _ : state) Engine::Frame(1.0 / 60);
    Report(state);
    Engine::Reset();
}
BENCHMARK(BM_FrameWorldAndUi)->Unit(benchmark::kMicrosecond);

// The canvas pass alone: layout and quads of 200 elements into a draw list.
void BM_CanvasPass(benchmark::State& state) {
    Setup();
    BuildUi();
    Engine::Frame(1.0 / 60);
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        Canvas::DrawAll(list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["items"] = double(list.Items().size());
    Engine::Reset();
}
BENCHMARK(BM_CanvasPass)->Unit(benchmark::kMicrosecond);

// A frame while the grid scrolls by a row every few frames: cells leave, are rebound and
// their captions laid out again.
void BM_FrameWhileScrolling(benchmark::State& state) {
    Setup();
    BuildWorld();
    RecycledGrid* grid = BuildUi();
    auto* content = grid->gameObject().GetComponent<ScrollRect>()->content.Get();
    Engine::Frame(1.0 / 60);
    float y = 0;
    for (auto _ : state) {
        y += 35;
        if (y > 15000) y = 0;
        content->SetAnchoredPosition({0, y});
        Engine::Frame(1.0 / 60);
    }
    Report(state);
    state.counters["live_cells"] = grid->ActiveCellCount();
    Engine::Reset();
}
BENCHMARK(BM_FrameWhileScrolling)->Unit(benchmark::kMicrosecond);

}  // namespace
