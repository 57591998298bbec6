// Physics2D: the world of 2D trigger areas and its once-per-frame step.
//
// The step (installed in the frame's Physics phase when the first area appears) finds the
// overlapping pairs with a uniform grid broadphase and sends OnTriggerExit2D, then
// OnTriggerEnter2D, to the TriggerListener components on both areas' objects.
//
// Rules the game relies on:
//  - Overlap is strict: boxes whose edges only touch (overlap depth at most
//    TOUCH_TOLERANCE on either axis) do not overlap, so neighbouring cells of one floor
//    never report each other.
//  - An area that appears already overlapping another gets its enter notices in the next
//    step, on both sides.
//  - Switching an area off (component disabled, object deactivated) ends its overlaps in
//    the next step: the other side is told, the switched-off side is not (its overlap
//    state restarts from nothing). Switched off and on again between two steps counts as
//    off then on: exits to the others, then enters to both sides if they still overlap.
//  - Destroying an area ends its overlaps when the object is removed (frame end): the
//    other side is told then, unless it is being destroyed as well.
//  - Notices go only to listener components that are active and enabled; within a step
//    all exits come before all enters, pairs ordered by the areas' creation order (older
//    area first), and for each pair the older area's object is told first.
//  - Listeners may create, switch off or destroy areas while being told; such changes
//    take effect in the next step (destruction at the frame's end).
//  - A step whose live areas and boxes are exactly the last step's, with none switched
//    off in between, has the same pairs and nothing to tell; it skips the pair search.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class BoxCollider2D;

class Physics2D {
  public:
    // Overlaps no deeper than this (world units) on either axis count as touching only.
    static constexpr float TOUCH_TOLERANCE = 1e-4f;

    // Runs one step now: finds the overlaps and sends the notices. The frame loop calls it.
    static void Step();
    // Every live area whose world box contains `worldPoint` (edges included), oldest first.
    static std::vector<BoxCollider2D*> OverlapPoint(Vec2 worldPoint);
    // Whether the last step reported `a` and `b` as overlapping (and neither ended since).
    static bool AreOverlapping(const BoxCollider2D& a, const BoxCollider2D& b);
    // Edge of a broadphase grid cell in world units; 0 (the default) picks it each step from
    // the mean size of the live areas.
    static void SetCellSize(float worldUnits);
    // The number of registered areas (live or not) and of pairs overlapping now.
    static size_t AreaCount();
    static size_t OverlapCount();
    // Steps that found every live area where the step before had left it (none switched
    // off meanwhile) and so stopped before the pair search: nothing can have changed.
    static size_t SkippedStepCount();
};

}  // namespace engine
