// BoxCollider2D: an axis-aligned 2D trigger area on a game object, and TriggerListener,
// the interface through which components on the area's object hear about overlaps.
//
// Every area is a trigger: it detects overlaps and blocks nothing. The physics step
// (Physics2D.h) finds the overlapping pairs once per frame and tells both sides.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class BoxCollider2D;

// Implemented by components that want overlap notices for the areas on their own object.
// A component derives from both Component and TriggerListener; it is found by dynamic_cast.
class TriggerListener {
  public:
    virtual ~TriggerListener() = default;
    // Another area started to overlap an area on this object (sent in the physics step).
    virtual void OnTriggerEnter2D(BoxCollider2D& other) {}
    // Another area stopped overlapping an area on this object, or was switched off.
    virtual void OnTriggerExit2D(BoxCollider2D& other) {}
};

// A box trigger area. Its world box is the local box (offset ± size / 2) carried through
// the object's transform: position and lossy scale exactly; a rotation is taken as the
// axis-aligned bound of the rotated box. The z coordinate plays no part in overlaps.
class BoxCollider2D final : public Component {
  public:
    BoxCollider2D() = default;
    // An area of `size` (local units) centred at `offset` (local units) from the object.
    explicit BoxCollider2D(Vec2 size, Vec2 offset = {}) : size(size), offset(offset) {}
    ~BoxCollider2D() override;

    // Edge lengths in the object's local units; read by every physics step.
    Vec2 size{1, 1};
    // Centre of the box relative to the object's origin, in local units.
    Vec2 offset{};
    // Kept for scene authors; every area behaves as a trigger whatever its value.
    bool isTrigger = true;

    // The area's current box in world units (computed from the transform now).
    Rect WorldBounds() const;
    // The tag of the area's object ("Untagged" by default).
    const std::string& Tag() const;
    // Whether the area takes part in overlaps: enabled, object active, not being destroyed.
    bool IsLive() const;
    // Increasing number given when the area is first switched on (its Awake); orders notices
    // and breaks ties between areas.
    uint64_t CreationIndex() const { return creationIndex; }

  protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend struct PhysicsWorldAccess;
    uint64_t creationIndex = 0;
    int worldSlot = -1;        // place in the world's area list; -1 when not registered
    bool switchedOff = false;  // disabled since the last step: its overlaps restart
    int liveIndex = -1;        // dense index during a step
};

}  // namespace engine
