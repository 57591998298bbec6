// The browser backend (Emscripten): a WebGL 1 context on the page's canvas, which fills the
// viewport at the device pixel ratio; touch and mouse from html5.h into the input module;
// page visibility as app pause and resume, window focus as app focus; audio unlocked by the
// first tap; addresses opened in a new tab; and the browser's frame loop calling
// Engine::Frame once per animation frame.
//
// What the page sees (the page shell under web/ relies on it):
//   Module.inspect()      the scene description (engine/render/Inspector.h) as a JSON string
//   console "ready"       logged once, after the first frame is drawn
//   Module.onFirstFrame   called once after that line, when the page defined it (the shell
//                         starts fetching the data the first screen does not need)
//   Module.lateDataLoaded() the page calls it when that data is in the file system; the game
//                         asks WebPlatform::LateDataLoaded() before it reads such files, or
//                         lets engine/assets treat them as pending (WatchLateAssets)
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct WebOptions {
    std::string canvasSelector = "#canvas";  // the CSS selector of the page's canvas
};

class WebPlatform {
  public:
    // Makes the WebGL context, installs the GL renderer, the input, visibility and focus
    // callbacks, the audio unlock, the address opener and the platform name "web". False,
    // after a log line saying why, when the browser gives no WebGL.
    static bool Open(const WebOptions& options = {});
    // Hands the frame loop to the browser; it never returns (the page keeps running).
    static void Run();

    // The value of `name` in the page address's query (?scene=Gallery&seed=3), decoded;
    // empty when absent.
    static std::string QueryParameter(std::string_view name);
    // Whether the data fetched after the first frame is in the file system yet.
    static bool LateDataLoaded();
    // Calls `listener` once that data is in (at once when it already is).
    static void OnLateDataLoaded(std::function<void()> listener);
    // Called from the page when the late data package is in the file system.
    static void NotifyLateDataLoaded();
    // Reads the late package's file list at `listFile` (one asset path a line, relative to the
    // assets root, with extension) and, until that package is in, tells engine/assets those
    // files are pending (Resources::SetPendingCheck), asked for with or without extension. A
    // missing list logs a warning and leaves nothing pending. Returns the number of paths.
    static size_t WatchLateAssets(const std::string& listFile);
};

}  // namespace engine
