// Automation scripts: one command a line, read as the game runs, so a test or a developer can
// drive the game from a file or from a program on the other end of a pipe.
//
//   wait SECONDS          let frames run until SECONDS of frame time have passed (at least one)
//   tap X Y               pointer down at window pixel (X, Y), one frame, up, one frame
//   down X Y / move X Y / up X Y   one pointer event, then one frame
//   screenshot PATH       save the frame just drawn as a PNG file
//   inspect [PATH.json]   the scene description (Inspector.h) as one line of JSON, to the file
//                         PATH.json or to standard output (flushed, so a driver can read it at
//                         once); a PATH without the .json ending is a bad line, so a word
//                         meant as something else never becomes a file
//   clipboard TEXT        put TEXT on the system clipboard, as if the player copied it in
//                         another program (engine/core/Clipboard.h)
//   back                  the platform's back (Escape, the phone's back key, the browser's back
//                         gesture), then one frame
//   close                 the window's close button (the desktop quits; elsewhere the program
//                         ends as `quit` does), then one frame
//   quit                  end the program
//
// Blank lines and lines starting with '#' are skipped. Window pixels are screen pixels
// (x right, y down from the top-left). The runner reads the next line only when it is about
// to run it, so a driver on standard input can read each inspect answer before it sends its
// next command. The end of the script ends the program, as `quit` does. A line that cannot be
// read logs one line naming its number and is skipped.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Function.h"
#include "engine/core/Math.h"

namespace engine {

enum class ScriptOp {
    Wait,
    Tap,
    Down,
    Move,
    Up,
    Screenshot,
    Inspect,
    Back,
    Close,
    Quit,
    Clipboard
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Quit;
    float seconds = 0;  // wait
    Vec2 point{};       // tap, down, move, up: window pixels
    std::string path;   // screenshot; inspect (empty: standard output); clipboard: the text
};

// Parses one line. Blank and comment lines give nothing and no error; a bad line gives
// nothing and a reason in `error`.
std::optional<ScriptCommand> ParseScriptLine(std::string_view line, std::string* error = nullptr);

// The pointer events a script sends.
enum class ScriptPointer { Down, Move, Up };

// What a platform offers the runner.
class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    // Delivers a pointer event at window pixel `point`, for the next frame.
    virtual void Pointer(ScriptPointer phase, Vec2 point) = 0;
    // Saves the frame just drawn as PNG at `path`; false (after a log line) when it cannot.
    virtual bool Screenshot(const std::string& path) = 0;
    // Writes one line to standard output and flushes it.
    virtual void Print(std::string_view line) = 0;
    // The platform's back, as the player gives it (Escape, the back key): by default
    // Application::NotifyBack().
    virtual void Back();
    // The window's close button (the desktop sends its window a close request); by default
    // Application::Quit().
    virtual void Close();
};

class ScriptRunner {
  public:
    // `nextLine` gives the next line, or nothing at the end of the script.
    explicit ScriptRunner(engine::Function<std::optional<std::string>()> nextLine);
    // A runner over a file; `-` reads standard input. Null with a log line when the file
    // cannot be opened.
    static std::unique_ptr<ScriptRunner> Open(const std::string& path);
    // A runner over text (tests).
    static std::unique_ptr<ScriptRunner> FromText(std::string text);

    // Called after every frame is drawn (and before it is shown) with the seconds that frame
    // covered: runs commands until one needs more frames.
    void AfterFrame(double frameSeconds, ScriptHost& host);
    // True when the coming frame of `frameSeconds` ends within a wait or a hold, so no command
    // will look at it (a platform may then leave it undrawn).
    bool WaitsThrough(double frameSeconds) const;
    // True once the script ended or ran `quit` (it has then asked the app to quit).
    bool Finished() const { return finished; }
    // Number of the line last read, from 1.
    int LineNumber() const { return lineNumber; }

  private:
    void Run(const ScriptCommand& command, ScriptHost& host);

    engine::Function<std::optional<std::string>()> nextLine;
    std::shared_ptr<std::istream> stream;  // kept alive for nextLine
    int lineNumber = 0;
    int holdFrames = 0;         // frames to let pass before the next command
    double waitSeconds = 0;     // frame time to let pass before the next command
    std::optional<Vec2> tapUp;  // a tap's release, sent once its press has had a frame
    bool finished = false;
};

}  // namespace engine
