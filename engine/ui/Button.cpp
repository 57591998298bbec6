#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void Button::SetInteractable(bool value) {
    interactable = value;
    ApplyTint();
}

bool Button::IsInteractable() const {
    return interactable && GroupsAllowInteraction(gameObject());
}

void Button::Start() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
    ApplyTint();
}

void Button::LateUpdate() {
    ApplyTint();  // a CanvasGroup above may have changed
}

void Button::ApplyTint() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
    if (Graphic* g = targetGraphic.Get())
        g->SetTint(IsInteractable() ? normalColor : disabledColor);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    ++clicks;
    onClick.Invoke();
}

void Button::Inspect(nlohmann::json& fields) const {
    fields["interactable"] = IsInteractable();
    fields["clicks"] = clicks;
}

}  // namespace engine::ui
