#include "engine/ui/DragTracker.h"

#include <cmath>
#include <set>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace engine::ui {

namespace {
struct TrackerState {
    std::set<int> dragged;
    Vec2 latest{};
};
TrackerState& T() {
    static TrackerState state;
    return state;
}
}  // namespace

bool DragTracker::PressBecameDrag(int pointerId) {
    return T().dragged.count(pointerId) > 0;
}
void DragTracker::MarkDrag(int pointerId) {
    T().dragged.insert(pointerId);
}
void DragTracker::ClearDrag(int pointerId) {
    T().dragged.erase(pointerId);
}
Vec2 DragTracker::LatestPosition() {
    return T().latest;
}
void DragTracker::Observe(Vec2 screenPosition) {
    T().latest = screenPosition;
}
void DragTracker::Reset() {
    T() = {};
}

void PointerDrag::Press(int id, Vec2 screen) {
    pressed = true;
    dragging = false;
    pointerId = id;
    pressScreen = lastScreen = screen;
    DragTracker::ClearDrag(id);
}

bool PointerDrag::Follow(bool& began) {
    began = false;
    if (!pressed) return false;
    if (!Input::IsPointerDown(pointerId)) {
        Release();
        return false;
    }
    Vec2 now = DragTracker::LatestPosition();
    if (now == lastScreen) return false;
    lastScreen = now;
    if (!dragging) {
        Vec2 d = now - pressScreen;
        float threshold = DragTracker::DRAG_THRESHOLD * Screen::PixelRatio();
        if (d.x * d.x + d.y * d.y < threshold * threshold) return false;
        dragging = true;
        began = true;
        DragTracker::MarkDrag(pointerId);
    }
    return true;
}

void PointerDrag::Release() {
    pressed = false;
    dragging = false;
}

}  // namespace engine::ui
