// The frame loop. One Frame() serves the desktop loop, the browser's main loop and the
// headless stepper. A frame runs these steps, in this order:
//
//   1. Time        the clocks advance (Time::BeginFrame)
//   2. Input       pointer events are delivered (input module)
//   3. Start       Start() of components enabled since the last frame
//   4. Physics     trigger overlaps are found; start/end notices sent (physics module)
//   5. Update      Update() of every active, enabled component, in creation order
//   6. Routines    waiting routines whose wait is over resume, in start order
//   7. Tweens      running tweens and sequences advance; their callbacks fire (tween module)
//   8. LateUpdate  LateUpdate() of every active, enabled component
//   9. Destroy     objects and components marked by Destroy() are removed
//  10. SceneLoad   a requested scene load happens; background loads make progress
//  11. Render      what is on screen is drawn, or recorded headless (render module)
//
// Objects created during a frame take part from the next frame on (their Awake and
// OnEnable run at creation). Steps 2, 4, 7 and 11 are systems installed by their modules.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Function.h"

namespace engine {

enum class FramePhase { Input, Physics, Tweens, Render };

class Engine {
  public:
    // Runs one frame that covered `realSeconds` of wall-clock time.
    static void Frame(double realSeconds);
    // True while Frame() is running.
    static bool InFrame();
    // Installs (or replaces, by name) a module's step at its place in the frame.
    static void SetSystem(FramePhase phase, std::string name, engine::Function<void()> step);
    // Adds a function that clears a module's state when the engine is reset.
    static void AddResetHook(std::string name, engine::Function<void()> hook);
    // Destroys every object and scene, stops every routine, clears registered scenes and
    // templates, resets the clocks and calls the modules' reset hooks. For tests and shutdown.
    static void Reset();
};

}  // namespace engine
