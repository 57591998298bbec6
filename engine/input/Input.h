// Input: the pointer event system. Platform backends (desktop, web, the headless test
// driver) inject raw pointer events; the Input phase of each frame turns them into
// down / up / click / enter / exit and drag notices for the components under the pointer.
//
// Delivery rules:
//  - Targets are found by raycasters queried in priority order (UI first, then the 2D
//    trigger areas of the world); the first one that hits decides the target.
//  - The world raycaster picks, among the live BoxCollider2D areas under the pointer, the
//    one drawn on top: higher sorting layer, then higher order in the layer, then nearer
//    (smaller world z: the camera looks along +z), then the area switched on later.
//  - An event goes to the nearest object, from the target up through its ancestors, that
//    has an active and enabled handler for that event; every such handler on that object
//    is called, in component order.
//  - Down goes to the target under the pointer. Up goes to the object chosen for up when
//    the press went down, wherever the pointer is released. Click follows the up when the
//    press did not become a drag (below) and the release is over the same click target as
//    the press; the click target is found before the up is sent, so an up handler that
//    switches its area off still gets its click.
//    The release position counts as a last move: enter / exit for it come before the up.
//  - Drags. At the press a drag target is found on its own, by the same walk up from the hit
//    object to the nearest object with a PointerDragHandler, whatever takes the down and the
//    up: a list scrolls when the press lands on a cell that handles down itself. The drag
//    target hears OnInitializeDrag before the down goes out. The move that takes the pointer
//    DragThresholdPixels() or farther from the press position begins the drag (OnBeginDrag,
//    then OnDrag for that same move); each later move is an OnDrag. The release position is
//    a last move (it may begin the drag by itself). A press that became a drag gives no
//    click; its up is still sent, with `dragging` set, and OnEndDrag follows the up. A cancel
//    ends the drag without a last move. A press without a drag target never becomes a drag,
//    however far it moves. A drag target that loses its handler before the threshold leaves
//    the press a plain one.
//  - Enter / exit follow the object under the pointer as it moves; moving between two
//    objects under one handler tells that handler nothing. A touch enters on down and
//    exits on up; a mouse keeps hovering after its button is released. Targets are looked
//    up again every frame, so an area appearing under, or vanishing from under, a
//    resting pointer gets its enter or exit.
//  - Every pointer id is tracked separately, with its own press and hover. With
//    multi-touch switched off only the first finger down counts until it lifts.
//  - Handlers may destroy or switch off objects; handler lists are taken before calling
//    and each handler is checked again just before its turn.
//
// Hooks and settings (the drag threshold) survive Engine::Reset (the modules that install
// them live as long as the program); pointer state and queued events do not.
//
// The drag threshold is set in window points and scaled by the pixels per point of the
// screen, so a drag needs the same finger travel on a high-density screen. This module does
// not know the screen: the pixel ratio comes through SetPixelRatioSource, which the UI canvas
// installs (from the render module's Screen) when the first canvas is made; without a source
// the ratio is 1.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Function.h"
#include "engine/core/Math.h"
#include "engine/input/PointerEvents.h"

namespace engine {

// One raw event from a platform backend.
struct PointerInput {
    int pointerId = 0;  // stable for a finger from down to up; the mouse keeps one id
    PointerKind kind = PointerKind::Touch;
    PointerPhase phase = PointerPhase::Down;
    Vec2 screenPosition{};  // pixels
};

// Where a world object draws, for picking the topmost. Compared field by field: a higher
// layer, then a higher order, draws on top; at equal layer and order the smaller depth
// (world z, nearer to the camera) draws on top.
struct DrawOrderKey {
    int layer = 0;
    int order = 0;
    float depth = 0;
};

// A source of pointer targets, e.g. a UI canvas. Raycasters are asked in ascending
// priority; the first that returns an object wins.
struct RaycasterDesc {
    std::string name;   // replaces a raycaster of that name
    int priority = 0;   // lower is asked first
    bool isUI = false;  // its hits count as over the UI
    engine::Function<GameObject*(Vec2 screenPosition)> raycast;  // topmost hit or nullptr
};

class Input {
  public:
    // The mouse's pointer id by convention of the backends.
    static constexpr int MOUSE_POINTER_ID = -1;
    // Priorities of the built-in order: UI canvases first, then the world's areas.
    static constexpr int UI_RAYCAST_PRIORITY = 0;
    static constexpr int WORLD_RAYCAST_PRIORITY = 100;
    // Pass to IsPointerOverUI to ask about any pointer.
    static constexpr int ANY_POINTER = -1000;
    // Window points a press must travel before it is a drag, unless set otherwise.
    static constexpr float DEFAULT_DRAG_THRESHOLD = 10;

    // Queues a raw event for the next Input phase. Safe from any thread.
    static void InjectPointer(const PointerInput& event);
    // Delivers the queued events now; the frame loop calls it in its Input phase.
    static void Process();

    // The number of fingers on the screen now (a mouse counts none). While events are
    // being delivered it includes the finger of the current down, and a lifting finger
    // until its own up, click and exit have been delivered.
    static int TouchCount();
    // Whether the pointer (or, with ANY_POINTER, any present pointer) was last over a target
    // found by a UI raycaster.
    static bool IsPointerOverUI(int pointerId = ANY_POINTER);
    // Whether that pointer is pressed now.
    static bool IsPointerDown(int pointerId);
    // Where that pointer is now (as of the event being delivered), pixels; empty when the
    // pointer is not present (a finger not down, a mouse outside the window).
    static std::optional<Vec2> PointerScreenPosition(int pointerId);
    // Where the last pointer event of any pointer (mouse or finger, down, move or up) was
    // delivered, pixels; empty before the first. It stays after a finger lifts or the mouse
    // leaves.
    static std::optional<Vec2> LastPointerScreenPosition();
    // Whether that pointer's press has become a drag.
    static bool IsPointerDragging(int pointerId);
    // Screen pixels to world units through the installed mapping.
    static Vec2 ScreenToWorld(Vec2 screenPosition);

    // Installs the camera's screen-to-world mapping; nullptr restores the identity.
    static void SetScreenToWorld(engine::Function<Vec2(Vec2 screenPosition)> mapping);
    // Installs the renderer's draw order of world objects; nullptr restores the default
    // (layer 0, order 0, depth = world z).
    static void SetDrawOrder(engine::Function<DrawOrderKey(const GameObject& object)> key);
    // Adds or replaces (by name) a raycaster; the world raycaster is "physics2d".
    static void AddRaycaster(RaycasterDesc desc);
    static void RemoveRaycaster(const std::string& name);
    // With false, only the first finger down is tracked until it lifts (default true).
    static void SetMultiTouchEnabled(bool enabled);
    // The travel, window points, that turns a press into a drag; below 0 is taken as 0.
    static void SetDragThreshold(float points);
    // The drag threshold in window points.
    static float DragThreshold();
    // Installs the screen's pixels per window point for the drag threshold; nullptr: 1.
    static void SetPixelRatioSource(engine::Function<float()> pixelsPerPoint);
    // The drag threshold in pixels now: DragThreshold() times the pixel ratio.
    static float DragThresholdPixels();
};

}  // namespace engine
