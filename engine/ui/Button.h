// Button: a tappable control. A click (down and up on it, see the input module) invokes
// onClick while the button is interactable; when it is not (or a CanvasGroup above has
// interactable off) the button shows a dimmed look and ignores the pointer. A not-interactable
// button still covers what lies under it: a greyed button over the board lets no tap through.
// A press that became a drag (of a scroll area or slider around it) gives no click: the input
// module does not send it.
#pragma once

#include "engine/core/Event.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/Inspectable.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Button : public Component, public PointerClickHandler, public Inspectable {
  public:
    Event<> onClick;                                 // after a click, while interactable
    Color normalColor = Color::White();              // tint of the graphic
    Color disabledColor{0.55f, 0.55f, 0.55f, 0.6f};  // tint when not interactable
    Ref<Graphic> targetGraphic;  // the graphic tinted; the first on this object when empty

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // Interactable and not locked by a CanvasGroup above.
    bool IsInteractable() const;
    // Clicks delivered so far (what automation reads back).
    int ClickCount() const { return clicks; }

    void OnPointerClick(const PointerEventData& data) override;
    const char* InspectName() const override { return "Button"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    void ApplyTint();
    bool interactable = true;
    int clicks = 0;
};

}  // namespace engine::ui
