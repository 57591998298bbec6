// What a frame draws: items (one sprite, one sliced image, one text...) made of quads whose
// corners are already in screen pixels (x right, y down from the top-left corner), and the
// batches the renderer merges them into. Backends only see RenderFrame.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Sprite;
class Texture;

// An axis-aligned rectangle in screen pixels: (x, y) is its top-left corner, y runs down.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(ScreenRect, ScreenRect) = default;
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool Overlaps(const ScreenRect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    // The smallest rectangle holding both (an empty one, width and height 0, adds nothing).
    ScreenRect Union(const ScreenRect& o) const;
};

// How an item's colour meets what is already drawn. Colours are premultiplied by alpha.
enum class BlendMode : uint8_t {
    Normal,    // source over: one, one-minus-source-alpha
    Additive,  // light: one, one
};

// Which list an item belongs to: the world (sorted by layer, order, depth, creation) or the
// UI canvas, drawn afterwards in the order its items were added.
enum class DrawPass : uint8_t { World, Canvas };

// A scissor rectangle in screen pixels (y down); items outside it are cut away.
struct ClipRect {
    bool enabled = false;
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(ClipRect, ClipRect) = default;
};

// One corner of a quad.
struct Vertex {
    float x = 0, y = 0;  // screen pixels
    float u = 0, v = 0;  // texture coordinates, v down
    uint32_t color = 0;  // premultiplied RGBA, red in the lowest byte
};

// Packs a straight-alpha colour into a premultiplied vertex colour.
uint32_t PackColor(Color c);

// One thing drawn; its quads follow in the list's vertex store.
struct DrawItem {
    const GameObject* object = nullptr;  // who drew it; valid during the frame only
    const Sprite* sprite = nullptr;      // null for text and plain shapes
    std::string_view label;              // e.g. the text shown; valid during the frame only
    const Texture* texture = nullptr;    // the page every quad of the item samples
    BlendMode blend = BlendMode::Normal;
    DrawPass pass = DrawPass::World;
    ClipRect clip{};
    int layer = 0;          // sorting layer index
    int order = 0;          // order in the layer
    float depth = 0;        // world z: a smaller z is nearer the viewer and draws on top
    uint64_t creation = 0;  // creation index of the drawing component: later draws on top
    Color color{};          // straight alpha, as the component set it
    ScreenRect bounds{};    // the quads' extent, filled in as quads are added
    uint32_t firstVertex = 0, quadCount = 0;
};

// A growing list of items and their quads, reused from frame to frame.
class DrawList {
  public:
    // Starts an item; the quads added next belong to it. Returns its index.
    size_t BeginItem(const DrawItem& item);
    // Adds a quad to the current item; corners clockwise on screen from the top-left.
    void AddQuad(const Vertex& topLeft, const Vertex& topRight, const Vertex& bottomRight,
                 const Vertex& bottomLeft);
    // Adds an axis-aligned quad with a texture rectangle (u0, v0 top-left, u1, v1 bottom-right).
    void AddRect(const ScreenRect& rect, float u0, float v0, float u1, float v1, uint32_t color);
    // Drops the current item when it got no quads (nothing to draw).
    void EndItem();
    void Clear();

    const std::vector<DrawItem>& Items() const { return items; }
    std::vector<DrawItem>& Items() { return items; }
    const std::vector<Vertex>& Vertices() const { return vertices; }

  private:
    std::vector<DrawItem> items;
    std::vector<Vertex> vertices;
};

// One draw call: consecutive quads sharing a texture, blend and clip.
struct Batch {
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::Normal;
    ClipRect clip{};
    uint32_t firstVertex = 0;  // into RenderFrame::vertices
    uint32_t quadCount = 0;    // each quad is two triangles (corners 0-1-2, 0-2-3)
};

// Counts of the last frame.
struct RenderStats {
    int drawCalls = 0;  // batches
    int sprites = 0;    // items drawn (sprites, images, texts)
    int triangles = 0;
};

// Everything a backend needs to draw one frame.
struct RenderFrame {
    int width = 0, height = 0;  // screen pixels
    Color clearColor = Color::Black();
    std::vector<Vertex> vertices;        // four per quad, in draw order
    std::vector<Batch> batches;          // in draw order
    std::vector<const DrawItem*> items;  // in draw order: world, then canvas
    RenderStats stats;

    // Most quads one batch may hold: 16-bit indices address 65536 corners.
    static constexpr uint32_t MAX_BATCH_QUADS = 16384;
};

}  // namespace engine
