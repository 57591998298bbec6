#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

Affine2 LocalMatrix(const Transform& t) {
    Quat r = t.LocalRotation();
    Vec3 s = t.LocalScale();
    Vec3 p = t.LocalPosition();
    Affine2 m;
    if (r.x == 0 && r.y == 0 && r.z == 0) {
        m = {s.x, 0, 0, s.y, p.x, p.y};
    } else {
        Vec3 xAxis = r.Rotate({s.x, 0, 0});
        Vec3 yAxis = r.Rotate({0, s.y, 0});
        m = {xAxis.x, xAxis.y, yAxis.x, yAxis.y, p.x, p.y};
    }
    return m;
}

RectTransform& EnsureRect(GameObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return *object.AddComponent<RectTransform>();
}

GameObject* CreateUiObject(std::string name, Transform* parent, Vec2 size) {
    GameObject* g = GameObject::Create(std::move(name), parent);
    g->AddComponent<RectTransform>()->sizeDelta = size;
    return g;
}

void RectTransform::Resolve(const Rect& parentRect) {
    Vec2 aMin{parentRect.x + parentRect.width * anchorMin.x,
              parentRect.y + parentRect.height * anchorMin.y};
    Vec2 aMax{parentRect.x + parentRect.width * anchorMax.x,
              parentRect.y + parentRect.height * anchorMax.y};
    Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
    Vec2 reference{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
    Transform& t = transform();
    Vec3 local = t.LocalPosition();
    // Someone moved the Transform since we placed it: that move is a move of the pivot.
    if (written && (local.x != lastWritten.x || local.y != lastWritten.y))
        anchoredPosition =
            anchoredPosition + Vec2{local.x - lastWritten.x, local.y - lastWritten.y};
    Vec2 place = reference + anchoredPosition;
    if (!written || place.x != local.x || place.y != local.y)
        t.SetLocalPosition({place.x, place.y, local.z});
    lastWritten = place;
    lastReference = reference;
    written = true;
    rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::Refresh() {
    GameObject& self = gameObject();
    if (auto* canvas = self.GetComponent<Canvas>(); canvas && canvas->IsRoot()) {
        Vec2 size = canvas->Size();
        rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        return;
    }
    Rect parentRect{};
    if (Transform* up = transform().Parent())
        if (auto* parent = up->gameObject().GetComponent<RectTransform>()) {
            parent->Refresh();
            parentRect = parent->rect;
        }
    Resolve(parentRect);
}

Vec2 RectTransform::AnchoredPosition() {
    Refresh();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    Refresh();
    anchoredPosition = position;
    Vec2 place = lastReference + position;
    Vec3 local = transform().LocalPosition();
    transform().SetLocalPosition({place.x, place.y, local.z});
    lastWritten = place;
}

void RectTransform::Stretch(Vec2 insetMin, Vec2 insetMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {-(insetMin.x + insetMax.x), -(insetMin.y + insetMax.y)};
    // The pivot of a stretched rectangle sits at pivot-fraction of the span between the insets.
    Vec2 offset{insetMin.x * (1 - pivot.x) - insetMax.x * pivot.x,
                insetMin.y * (1 - pivot.y) - insetMax.y * pivot.y};
    SetAnchoredPosition(offset);
}

Rect RectTransform::LocalRect() {
    Refresh();
    return rect;
}

void RectTransform::SetSize(Vec2 size) {
    Refresh();
    Vec2 current{rect.width, rect.height};
    sizeDelta = sizeDelta + (size - current);
    Refresh();
}

Affine2 RectTransform::LocalToCanvas() {
    Refresh();
    // Up the tree to the root canvas; the canvas object itself is canvas space.
    std::vector<const Transform*> chain;
    const Transform* t = &transform();
    bool found = false;
    for (; t; t = t->Parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->IsRoot()) {
            found = true;
            break;
        }
        chain.push_back(t);
    }
    if (!found) return Affine2::Identity();
    Affine2 m;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) m = m * LocalMatrix(**it);
    return m;
}

void RectTransform::CanvasCorners(Vec2 out[4]) {
    Affine2 m = LocalToCanvas();
    Rect r = rect;
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x, r.y + r.height});
    out[2] = m.Apply({r.x + r.width, r.y + r.height});
    out[3] = m.Apply({r.x + r.width, r.y});
}

void RectTransform::ScreenCorners(Vec2 out[4]) {
    Canvas* canvas = Canvas::RootOf(gameObject());
    if (!canvas) {
        for (int i = 0; i < 4; ++i) out[i] = {};
        return;
    }
    CanvasCorners(out);
    for (int i = 0; i < 4; ++i) out[i] = canvas->CanvasToScreen(out[i]);
}

ScreenRect RectTransform::ScreenBounds() {
    Vec2 c[4];
    ScreenCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) {
    Canvas* canvas = Canvas::RootOf(gameObject());
    if (!canvas) return {};
    return LocalToCanvas().Inverse().Apply(canvas->ScreenToCanvas(screen));
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) {
    if (!Canvas::RootOf(gameObject())) return false;
    return LocalRect().Contains(ScreenToLocal(screen));
}

std::optional<ScreenRect> RectTransform::InspectScreenRect() const {
    auto* self = const_cast<RectTransform*>(this);
    if (!Canvas::RootOf(gameObject())) return std::nullopt;
    return self->ScreenBounds();
}

void RectTransform::Inspect(nlohmann::json& fields) const {
    fields["anchoredPosition"] = {anchoredPosition.x, anchoredPosition.y};
    fields["size"] = {rect.width, rect.height};
}

}  // namespace engine::ui
