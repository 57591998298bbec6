// RectTransform: the rectangle a UI element covers, placed relative to its parent's rectangle.
//
// Units are canvas units (see Canvas.h). Anchors are fractions 0..1 of the parent's rectangle
// (from its lower-left corner, y up): with anchorMin == anchorMax the element has a fixed
// size (sizeDelta) and keeps its distance to that anchor point; with anchors apart it stretches
// with the parent, sizeDelta then being what is added to the anchored span. The pivot (0..1
// of the element's own rectangle) is the point placed at the anchor reference plus
// anchoredPosition, and the point the object's Transform rotates and scales about.
//
// The RectTransform drives its object's Transform local position (x, y; z is left alone):
// whenever the rectangle is resolved, localPosition = anchor reference + anchoredPosition, in
// the parent's units. Code that moves the Transform directly (a move tween, a punch) shifts
// anchoredPosition by the same amount at the next resolve, so both views stay one position and
// an anchored element still follows its anchor when the screen changes size.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Inspectable.h"
#include "engine/ui/Affine.h"

namespace engine::ui {

class RectTransform : public Component, public Inspectable {
  public:
    // An object has one rectangle (GameObject::AddComponent asserts on a second).
    static constexpr bool ONE_PER_OBJECT = true;
    Vec2 anchorMin{0.5f, 0.5f};  // fraction of the parent's rectangle
    Vec2 anchorMax{0.5f, 0.5f};  // fraction of the parent's rectangle
    Vec2 pivot{0.5f, 0.5f};      // fraction of this rectangle
    Vec2 sizeDelta{100, 100};    // canvas units added to the anchored span

    // Offset of the pivot from the anchor reference point, in the parent's units.
    Vec2 AnchoredPosition();
    void SetAnchoredPosition(Vec2 position);
    // Sets both anchors at once.
    void SetAnchors(Vec2 min, Vec2 max) {
        // An anchor pair whose corners are swapped (or not numbers) is refused.
        if (!(min.x <= max.x && min.y <= max.y)) {
            ENGINE_ASSERT(false, "RectTransform::SetAnchors: the minimum is beyond the maximum");
            return;
        }
        anchorMin = min;
        anchorMax = max;
    }
    // Anchors at the parent's corners with no inset: the element fills its parent.
    void Stretch(Vec2 insetMin = {}, Vec2 insetMax = {});

    // This rectangle in its own space (the pivot at the origin), canvas units.
    Rect LocalRect();
    // The rectangle's size in canvas units (before the Transform's scale).
    Vec2 Size() { return {LocalRect().width, LocalRect().height}; }
    // Sets sizeDelta so the rectangle gets `size` along the given axes.
    void SetSize(Vec2 size);
    // Map from this rectangle's space to canvas space (the root canvas's centre at the origin);
    // identity when the element is not under a canvas.
    Affine2 LocalToCanvas();
    // The four corners in canvas space: bottom-left, top-left, top-right, bottom-right.
    void CanvasCorners(Vec2 out[4]);
    // The four corners in screen pixels (y down), same order; all zero outside a canvas.
    void ScreenCorners(Vec2 out[4]);
    // The screen box holding the four corners, pixels.
    ScreenRect ScreenBounds();
    // Whether a screen point (pixels) is inside the rectangle (rotation and scale applied).
    bool ContainsScreenPoint(Vec2 screen);
    // A screen point in this rectangle's space (canvas units, pivot at the origin).
    Vec2 ScreenToLocal(Vec2 screen);

    // Brings this rectangle up to date for a parent rectangle (in the parent's space) and
    // writes the Transform's local position. The canvas calls it top-down every frame; the
    // getters above call it through the parent chain, so values are never stale.
    void Resolve(const Rect& parentRect);
    // Resolves this element and its ancestors from the canvas down.
    void Refresh();
    // The rectangle as of the last resolve (no refresh; for code that resolves top-down).
    const Rect& ResolvedRect() const { return rect; }

    const char* InspectName() const override { return "RectTransform"; }
    void Inspect(nlohmann::json& fields) const override;
    std::optional<ScreenRect> InspectScreenRect() const override;

  private:
    Vec2 anchoredPosition{};
    Rect rect{-50, -50, 100, 100};
    Vec2 lastReference{};
    Vec2 lastWritten{};
    bool written = false;
};

// The RectTransform of `object`, added when it has none.
RectTransform& EnsureRect(GameObject& object);
// Creates an active UI object under `parent` with a RectTransform of `size` (canvas units).
GameObject* CreateUiObject(std::string name, Transform* parent, Vec2 size = {100, 100});
// The map from an object's own space (its pivot at the origin) to canvas space.
Affine2 LocalMatrix(const Transform& t);

}  // namespace engine::ui
