// ScrollRect: a scrolling area. Its content (a child of the viewport, usually larger than it)
// follows the pointer while dragged (the input module's drag events: a press anywhere on the
// area, also on a cell that handles its own taps, becomes a drag past the drag threshold, and
// then gives no click), keeps gliding after release (inertia, slowing by
// decelerationRate per second), and, with elastic movement, may be pulled past its edges with a
// growing resistance and springs back once released. Time is the unscaled clock, so lists
// scroll in a paused game. A touch on the area stops its glide. One pointer drags at a time;
// other fingers are ignored until it lifts.
//
// Positions are the content's anchoredPosition, in the viewport's units (the content must be a
// direct child of the viewport, unrotated). normalizedPosition is 0..1 per axis: (0, 0) shows
// the content's left and bottom edges, (0, 1) its top-left corner ("scrolled to the top").
#pragma once

#include "engine/core/Event.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/Inspectable.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public PointerDragHandler, public Inspectable {
  public:
    Ref<RectTransform> content;   // what scrolls
    Ref<RectTransform> viewport;  // the visible window; this object's rectangle when empty
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes to bring the content back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // the part of the speed left after one second
    Event<Vec2> onValueChanged;       // normalizedPosition after the content moved

    Vec2 NormalizedPosition();
    void SetNormalizedPosition(Vec2 position);
    // Shows the top of the content and stops any movement; the rest of a drag going on is
    // ignored.
    void ScrollToTop();
    // Canvas units per second.
    Vec2 Velocity() const { return velocity; }
    void StopMovement() { velocity = {}; }
    // Whether a pointer is dragging the content now.
    bool IsDragging() const { return dragging; }

    // How far the content must move (viewport units) to be back inside its bounds, were it
    // moved by `delta` first; zero when it is inside (or movement is unrestricted).
    Vec2 CalculateOffset(Vec2 delta);
    // The content's and the viewport's rectangles in the viewport's space.
    Rect ContentBounds();
    Rect ViewBounds();

    void OnInitializeDrag(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    const char* InspectName() const override { return "ScrollRect"; }
    void Inspect(nlohmann::json& fields) const override;

    // The spring's pull past an edge: the content moves less than the pointer the farther it
    // is pulled, and never more than one viewport size.
    static float RubberDelta(float overStretch, float viewSize);
    // Critically damped spring toward `target` (the usual smooth-damp step).
    static float SmoothDamp(float current, float target, float& speed, float smoothTime,
                            float deltaTime);

  protected:
    void LateUpdate() override;
    void OnDisable() override;

  private:
    RectTransform* Viewport();
    void SetContentPosition(Vec2 position);
    void DragTo(Vec2 screen);

    bool dragging = false;
    int dragPointerId = 0;
    Vec2 velocity{};
    Vec2 dragStartContent{};
    Vec2 dragStartPointer{};
    Vec2 prevPosition{};
    bool hasPrev = false;
};

}  // namespace engine::ui
