#include "engine/render/RecordingRenderBackend.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {
bool Matches(const std::string& path, std::string_view query) {
    if (query.empty()) return false;
    if (path == query) return true;
    return path.size() > query.size() && path.ends_with(query) &&
           path[path.size() - query.size() - 1] == '/';
}
}  // namespace

void RecordingRenderBackend::Submit(const RenderFrame& frame) {
    ++frames;
    last.items.clear();
    last.items.reserve(frame.items.size());
    last.stats = frame.stats;
    last.frame = Time::FrameCount();
    // Items' quads lie one after another in the frame's vertices, so an item belongs to the
    // batch whose vertex range holds its first corner.
    uint32_t vertex = 0;
    size_t batch = 0;
    for (size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = *frame.items[i];
        while (batch + 1 < frame.batches.size() &&
               vertex >= frame.batches[batch].firstVertex + frame.batches[batch].quadCount * 4)
            ++batch;
        DrawRecord r;
        if (item.object) r.path = item.object->Path();
        if (item.sprite) r.sprite = item.sprite->Name();
        r.label = std::string(item.label);
        r.layerIndex = item.layer;
        r.layer = SortingLayers::NameAt(item.layer);
        r.order = item.order;
        r.depth = item.depth;
        r.pass = item.pass;
        r.rect = item.bounds;
        r.color = item.color;
        r.drawIndex = int(i);
        r.batch = int(batch);
        last.items.push_back(std::move(r));
        vertex += item.quadCount * 4;
    }
}

const DrawRecord* FrameRecording::Find(std::string_view query) const {
    for (const auto& r : items)
        if (Matches(r.path, query)) return &r;
    return nullptr;
}

std::vector<const DrawRecord*> FrameRecording::FindAll(std::string_view query) const {
    std::vector<const DrawRecord*> out;
    for (const auto& r : items)
        if (Matches(r.path, query)) out.push_back(&r);
    return out;
}

std::vector<const DrawRecord*> FrameRecording::OnLayer(std::string_view layer) const {
    std::vector<const DrawRecord*> out;
    for (const auto& r : items)
        if (r.layer == layer) out.push_back(&r);
    return out;
}

bool FrameRecording::DrawnAbove(std::string_view upper, std::string_view lower) const {
    int u = -1, l = -1;
    for (const auto& r : items) {
        if (Matches(r.path, upper)) u = r.drawIndex;
        if (Matches(r.path, lower)) l = r.drawIndex;
    }
    return u >= 0 && l >= 0 && u > l;
}

std::vector<const DrawRecord*> FrameRecording::At(Vec2 screen) const {
    std::vector<const DrawRecord*> out;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->rect.Contains(screen)) out.push_back(&*it);
    return out;
}

const DrawRecord* FrameRecording::TopmostAt(Vec2 screen) const {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->rect.Contains(screen)) return &*it;
    return nullptr;
}

std::vector<std::string> FrameRecording::Paths() const {
    std::vector<std::string> out;
    out.reserve(items.size());
    for (const auto& r : items) out.push_back(r.path);
    return out;
}

std::string FrameRecording::Describe() const {
    std::string out =
        Str("frame ", frame, ": ", items.size(), " items, ", stats.drawCalls, " draw calls\n");
    for (const auto& r : items)
        out += Str("  #", r.drawIndex, " ", r.pass == DrawPass::Canvas ? "canvas " : "",
                   r.path.empty() ? "(no object)" : r.path, " layer=", r.layer, " order=", r.order,
                   " z=", r.depth, " sprite=", r.sprite, " rect=[", r.rect.x, ",", r.rect.y, ",",
                   r.rect.width, ",", r.rect.height, "] batch=", r.batch,
                   r.label.empty() ? "" : " label=", r.label, "\n");
    return out;
}

}  // namespace engine
