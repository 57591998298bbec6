// Pointer events as components receive them: the event data and the handler interfaces.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// Where a pointer comes from. A mouse never counts as a finger on the screen.
enum class PointerKind { Mouse, Touch };

// What happened to a pointer. Cancel ends a press without a click (a touch the system
// took away, a mouse that left the window).
enum class PointerPhase { Down, Move, Up, Cancel };

// What a handler learns about the pointer. Positions are screen pixels or world units.
struct PointerEventData {
    int pointerId = 0;  // the backend's id for this finger or mouse
    PointerKind kind = PointerKind::Touch;
    Vec2 screenPosition{};          // now, pixels
    Vec2 worldPosition{};           // now, through the screen-to-world mapping
    Vec2 pressPosition{};           // where the press went down, pixels
    Vec2 pressWorldPosition{};      // where the press went down, world units
    Ref<GameObject> pressedTarget;  // the object that received the down (may be empty)
    Ref<GameObject> hitTarget;      // the object under the pointer now (may be empty)
    bool overUI = false;            // the hit came from a UI raycaster
    Ref<GameObject> dragTarget;     // the object that handles this press's drag (may be empty)
    Vec2 delta{};                   // drag events: pixels moved since the previous OnDrag
    bool dragging = false;          // the press has become a drag (no click will follow)
    bool eligibleForClick = false;  // the pointer is pressed and its press is not a drag
    bool IsTouch() const { return kind == PointerKind::Touch; }
};

// The pointer went down on this object (or a descendant without its own down handler).
class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// The pointer that went down on this object was released, wherever that happened.
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// The pointer went down and was released over this same object (sent after the up), and
// the press never became a drag.
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// The pointer moved onto this object (a finger: also when it touches down on it).
class PointerEnterHandler {
  public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

// The pointer moved off this object (a finger: also when it lifts off it).
class PointerExitHandler {
  public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

// A press that goes down on this object (or a descendant without a drag handler of its own)
// and then moves is a drag for this object. The drag target is chosen at the press by its own
// walk up from the hit object, whichever objects take the down and the up. The press becomes
// a drag once the pointer is Input::DragThresholdPixels() away from where it went down; from
// then on the press gives no click (its up is still sent).
class PointerDragHandler {
  public:
    virtual ~PointerDragHandler() = default;
    // A press that may become a drag went down (sent before the down): a scroll area stops
    // gliding here. Optional.
    virtual void OnInitializeDrag(const PointerEventData& data) { (void)data; }
    // The press moved past the threshold; followed at once by an OnDrag for the same move.
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
    // The dragging pointer moved; `delta` is the move since the previous OnDrag (the first
    // one: since the press), so the deltas of one drag add up to its travel from the press.
    virtual void OnDrag(const PointerEventData& data) = 0;
    // The drag ended: the pointer was released (after its up and its last OnDrag) or
    // cancelled.
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
