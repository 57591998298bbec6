// Slider: a value 0..1 shown by a fill rectangle that grows from one end of the slider (the
// fill's anchors follow the value) and an optional handle placed at the value. While
// interactable, pressing on the slider sets the value from the pointer, and once the press has
// become a drag (the input module's drag threshold) the value follows the pointer to its
// release, wherever it goes. A slider inside a scroll area takes the drags that start on it.
#pragma once

#include "engine/core/Event.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/Inspectable.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, BottomToTop };

class Slider : public Component,
               public PointerDownHandler,
               public PointerDragHandler,
               public Inspectable {
  public:
    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // optional, centred on the value
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;
    Event<float> onValueChanged;  // with the new value, when it changes

    float Value() const { return value; }
    // Sets the value (clamped to 0..1), moves the fill and handle, tells listeners on change.
    void SetValue(float v);
    // The same without telling listeners.
    void SetValueWithoutNotify(float v);

    void OnPointerDown(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    const char* InspectName() const override { return "Slider"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void Start() override { UpdateVisuals(); }
    void OnDisable() override { dragging = false; }

  private:
    void UpdateVisuals();
    bool AcceptsPointer() const;
    void SetFromScreen(Vec2 screen);
    float value = 0;
    bool dragging = false;
    int dragPointerId = 0;
};

}  // namespace engine::ui
