#include "engine/render/Renderer.h"
#include "engine/core/Function.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/internal/RenderInternals.h"

#if defined(TILE_HAVE_INPUT)
#include "engine/input/Input.h"
#endif

namespace engine {

namespace renderinternal {
uint64_t NextCreationIndex() {
    static uint64_t next = 1;
    return next++;
}
}  // namespace renderinternal

namespace {

struct CanvasSource {
    std::string name;
    engine::Function<void(DrawList&)> fill;
};

struct State {
    std::unique_ptr<RenderBackend> backend = std::make_unique<RecordingRenderBackend>();
    bool installed = false;
    DrawList world, canvas;
    std::vector<uint32_t> order;  // indices into world items, sorted
    std::vector<CanvasSource> canvasSources;
    RenderFrame frame;
    bool submitting = true;
};
State& S() {
    static State s;
    return s;
}

bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;  // farther first
    return a.creation < b.creation;
}

void CollectWorld(State& s) {
    s.world.Clear();
    // Emptied with the list it indexes: a frame without a camera draws no world at all, not
    // the previous frame's order over items that are gone.
    s.order.clear();
    Camera* camera = Camera::Main();
    s.frame.clearColor = camera ? camera->backgroundColor : Color::Black();
    if (!camera) return;
    CameraView view = camera->View();
    for (SpriteRenderer* r : SpriteRenderer::ActiveRenderers())
        if (!r->IsDestroying()) r->AppendTo(s.world, view);
    auto& items = s.world.Items();
    s.order.resize(items.size());
    std::iota(s.order.begin(), s.order.end(), 0u);
    std::sort(s.order.begin(), s.order.end(),
              [&](uint32_t a, uint32_t b) { return DrawsBefore(items[a], items[b]); });
}

void CollectCanvas(State& s) {
    s.canvas.Clear();
    for (size_t i = 0; i < s.canvasSources.size(); ++i) s.canvasSources[i].fill(s.canvas);
    for (auto& item : s.canvas.Items()) item.pass = DrawPass::Canvas;
}

// Appends one item's quads, opening a new batch when its texture, blend or clip differs from
// the open one (or the open one is full).
void AppendToBatches(RenderFrame& f, const DrawItem& item, const std::vector<Vertex>& source) {
    f.items.push_back(&item);
    uint32_t remaining = item.quadCount;
    uint32_t from = item.firstVertex;
    while (remaining > 0) {
        Batch* open = f.batches.empty() ? nullptr : &f.batches.back();
        if (!open || open->texture != item.texture || open->blend != item.blend ||
            open->clip != item.clip || open->quadCount >= RenderFrame::MAX_BATCH_QUADS) {
            f.batches.push_back(
                {item.texture, item.blend, item.clip, uint32_t(f.vertices.size()), 0});
            open = &f.batches.back();
        }
        uint32_t take = std::min(remaining, RenderFrame::MAX_BATCH_QUADS - open->quadCount);
        f.vertices.insert(f.vertices.end(), source.begin() + from,
                          source.begin() + from + take * 4);
        open->quadCount += take;
        from += take * 4;
        remaining -= take;
    }
}

void BuildFrame(State& s) {
    RenderFrame& f = s.frame;
    f.width = Screen::Width();
    f.height = Screen::Height();
    f.vertices.clear();
    f.batches.clear();
    f.items.clear();
    CollectWorld(s);
    CollectCanvas(s);
    for (uint32_t i : s.order) AppendToBatches(f, s.world.Items()[i], s.world.Vertices());
    for (const DrawItem& item : s.canvas.Items()) AppendToBatches(f, item, s.canvas.Vertices());
    f.stats.drawCalls = int(f.batches.size());
    f.stats.sprites = int(f.items.size());
    f.stats.triangles = int(f.vertices.size() / 4 * 2);
}

#if defined(TILE_HAVE_INPUT)
// Taps find world objects the way they are drawn: through the main camera, and the topmost
// by the sprite renderer on the object (or, for an object whose pictures are its children,
// the first one below it).
void InstallInputHooks() {
    Input::SetScreenToWorld([](Vec2 screen) {
        Camera* camera = Camera::Main();
        return camera ? camera->View().ScreenToWorld(screen) : screen;
    });
    Input::SetDrawOrder([](const GameObject& object) {
        const SpriteRenderer* r = object.GetComponent<SpriteRenderer>();
        if (!r) r = object.GetComponentInChildren<SpriteRenderer>();
        DrawOrderKey key;
        key.depth = object.transform().Position().z;
        if (r) {
            key.layer = r->SortingLayerIndex();
            key.order = r->sortingOrder;
        }
        return key;
    });
    // The drag threshold is given in points: dense screens scale it to their pixels.
    Input::SetPixelRatioSource([] { return Screen::PixelRatio(); });
}
#else
void InstallInputHooks() {}
#endif

}  // namespace

void Renderer::Install() {
    State& s = S();
    if (s.installed) return;
    s.installed = true;
    Engine::SetSystem(FramePhase::Render, "render", [] { RenderNow(); });
    InstallInputHooks();
    Engine::AddResetHook("render", [] {
        State& st = S();
        st.world.Clear();
        st.canvas.Clear();
        st.order.clear();
        st.frame = RenderFrame{};
        st.submitting = true;
        if (auto* rec = Recording()) rec->Clear();
    });
}

RenderBackend& Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
    Install();
    S().backend = backend ? std::move(backend) : std::make_unique<RecordingRenderBackend>();
    return *S().backend;
}

RenderBackend& Renderer::Backend() {
    return *S().backend;
}

RecordingRenderBackend* Renderer::Recording() {
    return dynamic_cast<RecordingRenderBackend*>(S().backend.get());
}

void Renderer::SetCanvasSource(std::string name, engine::Function<void(DrawList&)> fill) {
    Install();
    for (auto& source : S().canvasSources)
        if (source.name == name) {
            source.fill = std::move(fill);
            return;
        }
    S().canvasSources.push_back({std::move(name), std::move(fill)});
}

void Renderer::RemoveCanvasSource(std::string_view name) {
    std::erase_if(S().canvasSources, [&](const CanvasSource& c) { return c.name == name; });
}

void Renderer::ClearCanvasSources() {
    S().canvasSources.clear();
}

void Renderer::RenderNow() {
    State& s = S();
    Sprites::FillArrived();  // art that was still downloading draws from the frame it is in
    BuildFrame(s);
    if (s.submitting) s.backend->Submit(s.frame);
}

void Renderer::SetSubmitting(bool value) {
    S().submitting = value;
}

const RenderFrame& Renderer::LastFrame() {
    return S().frame;
}

const RenderStats& Renderer::Stats() {
    return S().frame.stats;
}

}  // namespace engine
