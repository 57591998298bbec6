// The render step of the frame: collects the visible sprites, sorts them, appends the UI
// canvas, merges everything into batches and hands the frame to the backend.
//
// World drawing order, back to front: sorting layer (SortingLayers order), then order in
// layer (lower first), then depth (world z: a larger z is farther from the viewer and draws
// first, so a smaller z is on top), then creation order of the drawing component (later on
// top). The canvas pass draws after the whole world, in the order its sources add items.
// Consecutive items that share a texture, blend mode and clip rectangle become one draw call.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Function.h"
#include "engine/render/DrawList.h"

namespace engine {

// Where frames go: the GL renderer, or the recording backend of tests and headless runs.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    // Draws (or records) one frame; called once per frame after the game's steps.
    virtual void Submit(const RenderFrame& frame) = 0;
    // The pixels of the last submitted frame (rows top first, straight RGBA); empty when the
    // backend does not draw pixels.
    virtual ImageData ReadPixels() { return {}; }
};

// Counts frames and draws nothing (benchmarks).
class NullRenderBackend final : public RenderBackend {
  public:
    void Submit(const RenderFrame&) override { ++frames; }
    int frames = 0;
};

class RecordingRenderBackend;

class Renderer {
  public:
    // Puts the render step into the frame loop; safe to call again. Components that draw
    // call it when created, so a scene with sprites always renders.
    static void Install();
    // Replaces the backend (the default is a RecordingRenderBackend). Returns the new one.
    static RenderBackend& SetBackend(std::unique_ptr<RenderBackend> backend);
    static RenderBackend& Backend();
    // The backend when it is the recording one, else null.
    static RecordingRenderBackend* Recording();

    // Adds (or replaces, by name) a function that fills the canvas pass each frame; sources
    // run in the order added. The UI canvas installs one.
    static void SetCanvasSource(std::string name, engine::Function<void(DrawList& canvas)> fill);
    static void RemoveCanvasSource(std::string_view name);
    // Removes every canvas source (tests). Sources outlive Engine::Reset, as systems do.
    static void ClearCanvasSources();

    // Builds the frame and submits it (what the render step does; tests may call it).
    static void RenderNow();
    // The frame built last; its item pointers are valid until the next RenderNow.
    static const RenderFrame& LastFrame();
    // Whether each built frame goes to the backend (the default). A platform switches it off
    // for frames nobody will see (an unwatched offscreen run): the frame is still built, so
    // the scene description and the recording stay current, but nothing is drawn.
    static void SetSubmitting(bool value);
    // Counts of the last frame.
    static const RenderStats& Stats();
};

}  // namespace engine
