#include "engine/ui/Slider.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void Slider::SetValue(float v) {
    float before = value;
    SetValueWithoutNotify(v);
    if (value != before) onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp01(v);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    bool horizontalAxis = direction == SliderDirection::LeftToRight;
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = horizontalAxis ? Vec2{value, 1} : Vec2{1, value};
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin = horizontalAxis ? Vec2{value, 0} : Vec2{0, value};
        handle->anchorMax = horizontalAxis ? Vec2{value, 1} : Vec2{1, value};
    }
}

void Slider::SetFromScreen(Vec2 screen) {
    RectTransform& self = EnsureRect(gameObject());
    Rect r = self.LocalRect();
    Vec2 local = self.ScreenToLocal(screen);
    float t = direction == SliderDirection::LeftToRight
                  ? (r.width > 0 ? (local.x - r.x) / r.width : 0)
                  : (r.height > 0 ? (local.y - r.y) / r.height : 0);
    SetValue(t);
}

bool Slider::AcceptsPointer() const {
    return interactable && GroupsAllowInteraction(gameObject());
}

void Slider::OnPointerDown(const PointerEventData& data) {
    if (AcceptsPointer()) SetFromScreen(data.screenPosition);
}

void Slider::OnBeginDrag(const PointerEventData& data) {
    if (dragging || !AcceptsPointer()) return;
    dragging = true;
    dragPointerId = data.pointerId;
}

void Slider::OnDrag(const PointerEventData& data) {
    if (dragging && data.pointerId == dragPointerId && AcceptsPointer())
        SetFromScreen(data.screenPosition);
}

void Slider::OnEndDrag(const PointerEventData& data) {
    if (data.pointerId == dragPointerId) dragging = false;
}

void Slider::Inspect(nlohmann::json& fields) const {
    fields["value"] = value;
    fields["interactable"] = interactable;
}

}  // namespace engine::ui
