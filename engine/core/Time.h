// The clocks, read once per frame. Game time is scaled by timeScale (0 pauses it);
// unscaled time runs with the frames whatever the scale; real time is the wall clock since
// start-up (in the headless backend it advances by the fixed step, so tests are exact).
#pragma once

#include <cstdint>

namespace engine {

class Time {
  public:
    // Seconds of game time the current frame covers (scaled, capped at MaximumDeltaTime).
    static float DeltaTime() { return deltaTime; }
    // Seconds the current frame covers, ignoring timeScale (also capped).
    static float UnscaledDeltaTime() { return unscaledDeltaTime; }
    // Game time in seconds at the start of this frame.
    static double GameTime() { return gameTime; }
    // Unscaled frame time in seconds at the start of this frame.
    static double UnscaledTime() { return unscaledTime; }
    // Real seconds since start-up, never capped or scaled.
    static double RealtimeSinceStartup() { return realTime; }
    // Frames begun since start-up; the first frame is 1.
    static int64_t FrameCount() { return frameCount; }

    // How fast game time runs relative to real time (1 normal, 0 paused).
    static float TimeScale() { return timeScale; }
    static void SetTimeScale(float scale) { timeScale = scale < 0 ? 0 : scale; }

    // Frames per second the platform loop aims for; 0 or less means the display's rate.
    static int TargetFrameRate() { return targetFrameRate; }
    static void SetTargetFrameRate(int fps) { targetFrameRate = fps; }

    // Longest frame the game clocks accept, in seconds: a stall (a breakpoint, the app coming
    // back from the background) then moves animations on by at most this much.
    static constexpr float MAXIMUM_DELTA_TIME = 1.0f / 3.0f;

    // Begins a frame that covered `realSeconds` of wall-clock time. Called by the frame loop.
    static void BeginFrame(double realSeconds);
    // Puts every clock back to zero (tests, a fresh engine).
    static void Reset();

  private:
    static inline float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    static inline double gameTime = 0, unscaledTime = 0, realTime = 0;
    static inline int64_t frameCount = 0;
    static inline int targetFrameRate = 60;
};

}  // namespace engine
