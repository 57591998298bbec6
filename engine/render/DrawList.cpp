#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScreenRect ScreenRect::Union(const ScreenRect& o) const {
    if (o.width <= 0 && o.height <= 0) return *this;
    if (width <= 0 && height <= 0) return o;
    float x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    float x1 = std::max(x + width, o.x + o.width), y1 = std::max(y + height, o.y + o.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

uint32_t PackColor(Color c) {
    auto byte = [](float v) { return uint32_t(std::lround(Clamp01(v) * 255.0f)); };
    float a = Clamp01(c.a);
    return byte(c.r * a) | (byte(c.g * a) << 8) | (byte(c.b * a) << 16) | (byte(a) << 24);
}

size_t DrawList::BeginItem(const DrawItem& item) {
    items.push_back(item);
    DrawItem& added = items.back();
    added.firstVertex = uint32_t(vertices.size());
    added.quadCount = 0;
    added.bounds = {};
    return items.size() - 1;
}

void DrawList::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    if (items.empty()) return;
    DrawItem& item = items.back();
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    vertices.push_back(d);
    float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
    float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
    ScreenRect quad{x0, y0, x1 - x0, y1 - y0};
    item.bounds = item.quadCount == 0 ? quad : item.bounds.Union(quad);
    ++item.quadCount;
}

void DrawList::AddRect(const ScreenRect& r, float u0, float v0, float u1, float v1,
                       uint32_t color) {
    AddQuad({r.x, r.y, u0, v0, color}, {r.x + r.width, r.y, u1, v0, color},
            {r.x + r.width, r.y + r.height, u1, v1, color}, {r.x, r.y + r.height, u0, v1, color});
}

void DrawList::EndItem() {
    if (!items.empty() && items.back().quadCount == 0) items.pop_back();
}

void DrawList::Clear() {
    items.clear();
    vertices.clear();
}

}  // namespace engine
