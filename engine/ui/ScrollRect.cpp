#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {
float Axis(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void SetAxis(Vec2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}
}  // namespace

float ScrollRect::RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    float sign = overStretch < 0 ? -1.0f : 1.0f;
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * sign;
}

float ScrollRect::SmoothDamp(float current, float target, float& speed, float smoothTime,
                             float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        speed = dt > 0 ? (result - target) / dt : 0;
    }
    return result;
}

RectTransform* ScrollRect::Viewport() {
    if (RectTransform* v = viewport.Get()) return v;
    return &EnsureRect(gameObject());
}

Rect ScrollRect::ViewBounds() {
    return Viewport()->LocalRect();
}

Rect ScrollRect::ContentBounds() {
    RectTransform* c = content.Get();
    if (!c) return {};
    RectTransform* v = Viewport();
    Affine2 toView = v->LocalToCanvas().Inverse() * c->LocalToCanvas();
    Rect r = c->LocalRect();
    Vec2 p[4] = {toView.Apply({r.x, r.y}), toView.Apply({r.x, r.y + r.height}),
                 toView.Apply({r.x + r.width, r.y + r.height}), toView.Apply({r.x + r.width, r.y})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Rect view = ViewBounds();
    Rect bounds = ContentBounds();
    Vec2 pivot = content->pivot;
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        float viewMin = axis == 0 ? view.x : view.y;
        float viewSize = axis == 0 ? view.width : view.height;
        float min = (axis == 0 ? bounds.x : bounds.y) + Axis(delta, axis);
        float size = axis == 0 ? bounds.width : bounds.height;
        // Content smaller than the view is treated as view-sized around its pivot, so a short
        // list rests at its top (pivot at the top) instead of bouncing between two edges.
        if (size < viewSize) {
            float excess = viewSize - size;
            min -= excess * Axis(pivot, axis);
            size = viewSize;
        }
        float max = min + size, viewMax = viewMin + viewSize;
        if (axis == 0) {
            if (min > viewMin)
                offset.x = viewMin - min;
            else if (max < viewMax)
                offset.x = viewMax - max;
        } else {
            if (max < viewMax)
                offset.y = viewMax - max;
            else if (min > viewMin)
                offset.y = viewMin - min;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 now = c->AnchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position == now) return;
    c->SetAnchoredPosition(position);
    onValueChanged.Invoke(NormalizedPosition());
}

Vec2 ScrollRect::NormalizedPosition() {
    Rect view = ViewBounds(), bounds = ContentBounds();
    Vec2 n{};
    float spanX = bounds.width - view.width, spanY = bounds.height - view.height;
    n.x = spanX > 0 ? (view.x - bounds.x) / spanX : 0;
    n.y = spanY > 0 ? (view.y - bounds.y) / spanY : 1;
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    RectTransform* c = content.Get();
    if (!c) return;
    Rect view = ViewBounds(), bounds = ContentBounds();
    Vec2 pos = c->AnchoredPosition();
    float spanX = bounds.width - view.width, spanY = bounds.height - view.height;
    if (spanX > 0) pos.x += (view.x - spanX * n.x) - bounds.x;
    if (spanY > 0) pos.y += (view.y - spanY * n.y) - bounds.y;
    SetContentPosition(pos);
}

void ScrollRect::ScrollToTop() {
    StopMovement();
    dragging = false;
    SetNormalizedPosition({NormalizedPosition().x, 1});
    if (content) prevPosition = content->AnchoredPosition();
}

void ScrollRect::OnInitializeDrag(const PointerEventData&) {
    if (!dragging && GroupsAllowInteraction(gameObject())) StopMovement();
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    if (dragging || !content || !GroupsAllowInteraction(gameObject())) return;
    dragging = true;
    dragPointerId = data.pointerId;
    velocity = {};
    // The drag starts from where the threshold was passed, so the content does not jump.
    dragStartContent = content->AnchoredPosition();
    dragStartPointer = Viewport()->ScreenToLocal(data.screenPosition);
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (dragging && data.pointerId == dragPointerId) DragTo(data.screenPosition);
}

void ScrollRect::OnEndDrag(const PointerEventData& data) {
    if (dragging && data.pointerId == dragPointerId) dragging = false;
}

void ScrollRect::OnDisable() {
    dragging = false;
}

void ScrollRect::DragTo(Vec2 screen) {
    RectTransform* c = content.Get();
    if (!c) return;
    RectTransform* v = Viewport();
    Vec2 pointer = v->ScreenToLocal(screen);
    Vec2 position = dragStartContent + (pointer - dragStartPointer);
    Vec2 offset = CalculateOffset(position - c->AnchoredPosition());
    position = position + offset;
    if (movementType == MovementType::Elastic) {
        Rect view = ViewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = Time::UnscaledDeltaTime();
    Vec2 position = c->AnchoredPosition();
    if (!hasPrev) prevPosition = position, hasPrev = true;
    if (dt <= 0) return;
    Vec2 offset = CalculateOffset({});
    if (!dragging && (offset != Vec2{} || velocity != Vec2{})) {
        Rect view = ViewBounds();
        (void)view;
        for (int axis = 0; axis < 2; ++axis) {
            if (axis == 0 ? !horizontal : !vertical) {
                SetAxis(velocity, axis, 0);
                continue;
            }
            float p = Axis(position, axis), o = Axis(offset, axis), speed = Axis(velocity, axis);
            if (movementType == MovementType::Elastic && o != 0) {
                p = SmoothDamp(p, p + o, speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
            } else if (inertia) {
                speed *= std::pow(decelerationRate, dt);
                if (std::fabs(speed) < 1) speed = 0;
                p += speed * dt;
            } else {
                speed = 0;
            }
            SetAxis(position, axis, p);
            SetAxis(velocity, axis, speed);
        }
        if (movementType == MovementType::Clamped) {
            Vec2 fix = CalculateOffset(position - c->AnchoredPosition());
            position = position + fix;
        }
        SetContentPosition(position);
        position = c->AnchoredPosition();
    }
    if (dragging && inertia) {
        Vec2 newVelocity = (position - prevPosition) * (1 / dt);
        float k = std::min(1.0f, dt * 10);
        velocity = velocity + (newVelocity - velocity) * k;
    }
    prevPosition = position;
}

void ScrollRect::Inspect(nlohmann::json& fields) const {
    auto* self = const_cast<ScrollRect*>(this);
    Vec2 n = self->NormalizedPosition();
    fields["normalizedPosition"] = {n.x, n.y};
    fields["dragging"] = dragging;
}

}  // namespace engine::ui
