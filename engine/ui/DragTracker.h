// Pointer drags for scroll areas and sliders. The input module reports presses, releases and
// clicks; a drag is built here on top of them: a control that receives a press keeps the
// pointer, follows its position every frame while it is down, and turns the press into a drag
// once it has moved DRAG_THRESHOLD pixels. A press that became a drag never counts as a click
// of a button under it.
//
// Positions while the pointer is down come from the UI raycaster, which the input module asks
// with each pointer's position every frame: exact with one pointer (a finger or the mouse);
// with several fingers down at once the latest one asked wins.
#pragma once

#include "engine/core/Math.h"

namespace engine::ui {

class DragTracker {
  public:
    // Pixels (times the screen's pixel ratio) a press must move before it is a drag.
    static constexpr float DRAG_THRESHOLD = 10;

    // Whether the press of `pointerId` that is going on, or ended last, became a drag.
    static bool PressBecameDrag(int pointerId);
    // Marks the press of `pointerId` as a drag (a control started dragging with it).
    static void MarkDrag(int pointerId);
    // Forgets the mark of `pointerId` (a new press went down).
    static void ClearDrag(int pointerId);
    // The latest pointer position the input module asked the UI about, pixels.
    static Vec2 LatestPosition();
    // Called by the UI raycaster with every position it is asked about.
    static void Observe(Vec2 screenPosition);
    // Forgets everything (engine reset).
    static void Reset();
};

// A drag in progress on one control: the press position and the pointer followed since.
struct PointerDrag {
    bool pressed = false;   // the pointer went down on the control and is not up yet
    bool dragging = false;  // it moved past the threshold
    int pointerId = 0;
    Vec2 pressScreen{};
    Vec2 lastScreen{};

    // Starts following a press.
    void Press(int id, Vec2 screen);
    // Reads the pointer's position this frame. Returns true when it moved; `began` is set on
    // the frame the press turns into a drag. Ends the press when the pointer is no longer down.
    bool Follow(bool& began);
    void Release();
};

}  // namespace engine::ui
