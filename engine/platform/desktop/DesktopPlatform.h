// The desktop backend: an SDL2 window with an OpenGL ES 2 context (through EGL), mouse and
// touch input into the input module, app pause and focus notices, the system's web opener,
// and the frame loop that calls Engine::Frame once per frame.
//
// It also runs with SDL's "offscreen" video driver and no display at all (EGL pbuffer), for
// CI: drawing, screenshots and scripts work the same.
//
// Frame pacing: frames aim at Time::TargetFrameRate() (0 or less: as fast as the display
// swaps). With fixedStep every frame advances exactly 1/60 s whatever the wall clock says;
// offscreen with fixedStep nobody watches and time is simulated, so frames run back to back.
#pragma once

#include <memory>
#include <string>

namespace engine {

class ScriptRunner;

struct DesktopOptions {
    int width = 540;  // window size in points (portrait by default)
    int height = 960;
    bool offscreen = false;  // SDL's offscreen driver: no window on any display
    bool fixedStep = false;  // every frame covers exactly 1/60 s
    std::string title = "Tile Orchard";
    std::string scriptPath;  // automation script (Script.h); "-" is standard input
};

class DesktopPlatform {
  public:
    DesktopPlatform();
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Opens the window and the GL context and installs the GL renderer, the web opener and
    // the platform name. False, after a log line saying why, when SDL or GL cannot start.
    bool Open(const DesktopOptions& options);
    // Runs frames until the game or the script quits or the window is closed. Returns the
    // process exit code (0, or 1 when the script could not be opened).
    int Run();
    // Closes the window (also done by the destructor).
    void Close();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Shows a message box with an OK button (on no window; the program need not be open). Does
// nothing where no display can show one; callers also print `text` for the log.
void ShowSystemMessage(const std::string& title, const std::string& text);

// Opens `url` with the system's opener (xdg-open) as one argument of a spawned process,
// never through a shell. False with a log line when it cannot be started.
bool OpenUrlWithSystem(const std::string& url);

}  // namespace engine
