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

// The pointer went down and was released over this same object (sent after the up).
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

}  // namespace engine
