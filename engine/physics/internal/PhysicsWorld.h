// Private to the physics module: the registry of areas and the pairs overlapping now.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/BoxCollider2D.h"

namespace engine {

struct PhysicsWorldAccess {
    static uint64_t& CreationIndex(BoxCollider2D& c) { return c.creationIndex; }
    static int& WorldSlot(BoxCollider2D& c) { return c.worldSlot; }
    static bool& SwitchedOff(BoxCollider2D& c) { return c.switchedOff; }
    static int& LiveIndex(BoxCollider2D& c) { return c.liveIndex; }

    // Adds a new area (at its Awake); installs the physics step on first use.
    static void Register(BoxCollider2D& c);
    // Ends the area's overlaps now, telling the other sides, and forgets it.
    static void Unregister(BoxCollider2D& c, bool notifyOthers);
};

}  // namespace engine
