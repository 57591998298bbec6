// The headless backend: instead of pixels it keeps, for the last frame, what was drawn where,
// so tests ask "is this tile on screen, on which layer, above which other".
//
//   auto& shot = Renderer::Recording()->Last();
//   EXPECT_EQ(shot.Find("Tile3")->layer, "Floor2");
//   EXPECT_TRUE(shot.DrawnAbove("Board/Tile3", "Board/Tile1"));
//   EXPECT_EQ(shot.TopmostAt({270, 480})->path, "Board/Tile3");
//
// A query names an object by its full path ("Board/Floor1/Tile3") or by its trailing part
// ("Tile3", "Floor1/Tile3"): a record matches when its path equals the query or ends with
// "/" + query.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// One drawn item as recorded.
struct DrawRecord {
    std::string path;    // object path from its scene root; empty when drawn by no object
    std::string sprite;  // sprite name; empty for text and plain shapes
    std::string label;   // e.g. the text shown
    std::string layer;   // sorting layer name
    int layerIndex = 0;
    int order = 0;    // order in layer
    float depth = 0;  // world z
    DrawPass pass = DrawPass::World;
    ScreenRect rect;    // screen pixels, y down
    Color color;        // straight alpha
    int drawIndex = 0;  // place in the frame's draw order, 0 drawn first
    int batch = 0;      // the draw call it went into
};

// What one frame drew, back to front.
class FrameRecording {
  public:
    const std::vector<DrawRecord>& Items() const { return items; }
    const RenderStats& Stats() const { return stats; }
    int64_t Frame() const { return frame; }  // Time::FrameCount() when recorded

    // The first record (in draw order) matching `query`, or null.
    const DrawRecord* Find(std::string_view query) const;
    // Every record matching `query`, in draw order.
    std::vector<const DrawRecord*> FindAll(std::string_view query) const;
    bool IsDrawn(std::string_view query) const { return Find(query) != nullptr; }
    // The records on a sorting layer, in draw order.
    std::vector<const DrawRecord*> OnLayer(std::string_view layer) const;
    // True when both are drawn and the last record of `upper` comes after the last of `lower`.
    bool DrawnAbove(std::string_view upper, std::string_view lower) const;
    // The records whose rectangle holds the screen point, topmost first.
    std::vector<const DrawRecord*> At(Vec2 screen) const;
    // The topmost record at the point, or null.
    const DrawRecord* TopmostAt(Vec2 screen) const;
    // The paths in draw order (one per record).
    std::vector<std::string> Paths() const;
    // One line per record, for test failure messages.
    std::string Describe() const;

  private:
    friend class RecordingRenderBackend;
    std::vector<DrawRecord> items;
    RenderStats stats;
    int64_t frame = 0;
};

class RecordingRenderBackend final : public RenderBackend {
  public:
    void Submit(const RenderFrame& frame) override;
    // The last frame recorded (empty before the first).
    const FrameRecording& Last() const { return last; }
    // Frames recorded since this backend was made.
    int FrameCount() const { return frames; }
    void Clear() { last = {}; }

  private:
    FrameRecording last;
    int frames = 0;
};

}  // namespace engine
