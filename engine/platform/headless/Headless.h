// The headless backend: no window, no GPU, no speakers. Each frame advances a fixed step
// (1/60 s unless set), so tests, bots and the level tools run exactly and repeatably. Pointer
// events are scripted at screen positions (pixels, y down from the top-left). Drawing and
// sound go to the engine's recording backends, which tests can query.
//
// Headless steps the engine by hand (tests); HeadlessPlatform is the same backend behind the
// app entry (engine/platform/app/App.h), so a whole program can run with no window: the
// game's start-up, a memory store, an automation script, frames until it quits.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Function.h"
#include "engine/core/Math.h"
#include "engine/input/PointerEvents.h"
#include "engine/platform/app/App.h"

namespace engine {

struct HeadlessDesc {
    int width = 540;                   // screen pixels
    int height = 960;                  // screen pixels
    double fixedStep = 1.0 / 60.0;     // seconds per frame
    std::optional<uint64_t> seed = 1;  // seeds Random; nullopt leaves it as it is
    std::string assetsRoot;            // empty keeps the current root
};

class Headless {
  public:
    // Resets the engine and prepares a headless run.
    static void Start(const HeadlessDesc& desc = {});
    // Runs `frames` frames of one fixed step each.
    static void Step(int frames = 1);
    // Runs whole frames until at least `seconds` of frame time have passed.
    static void Advance(double seconds);
    // Runs frames until `done` is true or `timeoutSeconds` of frame time have passed;
    // returns whether it became true.
    static bool AdvanceUntil(const engine::Function<bool()>& done, double timeoutSeconds);
    static double FixedStep() { return fixedStep; }

    // Scripted pointer events, delivered in the next frame's input step.
    static void Down(Vec2 screen, int pointerId = 0, PointerKind kind = PointerKind::Touch);
    static void Move(Vec2 screen, int pointerId = 0, PointerKind kind = PointerKind::Touch);
    static void Up(Vec2 screen, int pointerId = 0, PointerKind kind = PointerKind::Touch);
    // Down, one frame, up, one frame: a quick tap.
    static void Tap(Vec2 screen, int pointerId = 0, PointerKind kind = PointerKind::Touch);

  private:
    friend class HeadlessPlatform;
    static inline double fixedStep = 1.0 / 60.0;
};

struct HeadlessPlatformDesc {
    double fixedStep = 1.0 / 60.0;  // seconds per frame, whatever AppDesc::fixedStep says
    // Stops after this many seconds of frames even when nothing quits (0: only a quit, or the
    // end of the script, stops it).
    double maxSeconds = 0;
};

class HeadlessPlatform : public AppBackend {
  public:
    explicit HeadlessPlatform(HeadlessPlatformDesc desc = {}) : desc(desc) {}

    const char* Name() const override { return "headless"; }
    // Resets the engine to a headless run of AppDesc's width x height pixels.
    int Open(const AppDesc& app) override;
    // The recording backend stays: sounds are recorded, not played.
    void InstallAudio() override {}
    // A memory store: nothing outlives the run.
    std::unique_ptr<KeyValueStore> OpenStore(const AppDesc& app) override;
    // Fixed steps until the app quits, the script ends or maxSeconds have run. Screenshots in a
    // script log a line and save nothing (nothing is drawn).
    int Run(const AppDesc& app, AppFrame frame) override;
    void Close() override {}

  private:
    HeadlessPlatformDesc desc;
};

}  // namespace engine
