// The app entry every program shares, and the duties of a platform backend (desktop, web,
// headless). A program fills one AppDesc, picks its platform's backend and calls RunApp:
//
//     engine::AppDesc app{.width = 540, .height = 960, .seed = 7};
//     app.prepare = [] { RegisterScenes(); return true; };
//     app.start = [] { engine::SceneManager::LoadScene("Play"); };
//     engine::DesktopPlatform desktop;
//     return engine::RunApp(desktop, app);
//
// The start-up sequence, the same on every platform:
//   1. the assets root and the random seed are set (entropy when no seed is given);
//   2. `prepare` runs: scenes are registered and the options that name them checked; false
//      ends the app with APP_EXIT_BAD_OPTIONS before anything opens;
//   3. the backend takes what the run needs alone (on the desktop, the data folder's lock: a
//      second copy on the same folder ends here with APP_EXIT_ALREADY_RUNNING), opens its
//      surface (a window, the page's canvas, nothing when headless) and installs its renderer,
//      input, pause and address handlers: the screen size is known;
//   4. the backend's audio output and 5. the player's progress store are installed;
//   6. `start` runs: the first scene is loaded (it lays itself out for the screen);
//   7. the backend runs frames, each one Engine::Frame and then `frame`, until the app quits;
//   8. `stop` runs; the engine is reset while the surface still exists (components finish
//      with their GL resources alive), the audio output and the store are closed, and the
//      backend closes its surface.
// In the browser step 7 never returns: the page keeps running and steps 8 never happen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Function.h"

namespace engine {

class KeyValueStore;

// The exit codes of RunApp (the programs return them).
inline constexpr int APP_EXIT_OK = 0;
inline constexpr int APP_EXIT_SCRIPT = 1;           // the automation script cannot be opened
inline constexpr int APP_EXIT_BAD_OPTIONS = 2;      // `prepare` refused the options
inline constexpr int APP_EXIT_NO_SURFACE = 3;       // no window or GL context (no display, no GL)
inline constexpr int APP_EXIT_ALREADY_RUNNING = 4;  // another copy runs on the same data folder

// What every backend reads, and the hooks of the sequence above.
struct AppDesc {
    std::string title = "Tile Orchard";
    // The window's size in points (desktop) or the screen's in pixels (headless); the browser's
    // canvas fills the page instead.
    int width = 540;
    int height = 960;
    // Where Resources load from; empty keeps the current root.
    std::string assetsRoot;
    // Seeds Random for repeatable runs; nullopt: the device's entropy.
    std::optional<uint64_t> seed;
    // The folder of the player's progress (desktop; empty: the user's data folder).
    std::string dataDir;
    // A fresh memory store instead of the platform's own, thrown away at the end: nothing
    // the run does is kept (a designer's test of a level file).
    bool memoryStore = false;
    // Desktop: SDL's offscreen driver, no window on any display (CI).
    bool offscreen = false;
    // Every frame covers exactly 1/60 s of game time, whatever the wall clock says.
    bool fixedStep = false;
    // An automation script (engine/automation/Script.h) run after each frame; "-" is standard
    // input. Desktop and headless; empty: none.
    std::string scriptPath;

    // Step 2: before anything opens; false ends the app (APP_EXIT_BAD_OPTIONS).
    engine::Function<bool()> prepare;
    // Step 6: the surface, audio and store are in place; loads the first scene.
    engine::Function<void()> start;
    // After every frame, with the seconds that frame covered.
    engine::Function<void(double seconds)> frame;
    // Step 8, before the engine is reset.
    engine::Function<void()> stop;
};

// Runs one frame: Engine::Frame(seconds), then the app's `frame` hook.
using AppFrame = engine::Function<void(double seconds)>;

// The duties of a platform backend, in the order RunApp calls them.
class AppBackend {
  public:
    virtual ~AppBackend() = default;
    // "desktop", "web" or "headless" (Application::PlatformName()).
    virtual const char* Name() const = 0;
    // Step 3: takes what the run needs alone (the desktop's data-folder lock), opens the
    // surface and installs the renderer, input, pause and address handlers; sets the screen
    // size. Returns APP_EXIT_OK, or, after a log line saying why, the code the app ends with
    // (APP_EXIT_NO_SURFACE, APP_EXIT_ALREADY_RUNNING).
    virtual int Open(const AppDesc& desc) = 0;
    // Step 4: installs the audio output (the recording backend stays where there is none).
    virtual void InstallAudio() = 0;
    // Step 5: the player's progress store on this platform.
    virtual std::unique_ptr<KeyValueStore> OpenStore(const AppDesc& desc) = 0;
    // Step 7: calls `frame` once per frame until Application::IsQuitRequested() (or for ever,
    // in the browser). Returns the exit code.
    virtual int Run(const AppDesc& desc, AppFrame frame) = 0;
    // Step 8: closes the surface.
    virtual void Close() = 0;
};

// The start-up sequence above on `backend`; returns the exit code.
int RunApp(AppBackend& backend, const AppDesc& desc);

}  // namespace engine
