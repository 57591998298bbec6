// The app as the platform sees it: going to the background and back, quitting, opening a
// web address, the package identifier. Platform backends install the handlers and send the
// notices; the game reads and listens.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Application {
  public:
    // Tells every active component the app went to the background (true) or came back (false).
    static void NotifyPause(bool paused);
    // Tells every active component the app gained (true) or lost (false) the input focus.
    static void NotifyFocus(bool focused);
    // Whether the app is in the background now.
    static bool IsPaused() { return paused; }
    // Calls `listener` (replacing one of the same name) after the components on every change
    // of the pause state, for services that are not components (the ad and analytics SDKs).
    static void SetPauseListener(std::string name, std::function<void(bool paused)> listener);

    // Asks the platform to open `url` in the browser or store; the default only logs it.
    static void OpenURL(std::string_view url);
    static void SetOpenUrlHandler(std::function<void(std::string_view url)> handler);

    // Shows or hides the system's mouse cursor over the game (a game that draws its own
    // cursor hides it); the platform installs the handler that does it. Shown at start.
    static void SetCursorVisible(bool visible);
    static bool IsCursorVisible() { return cursorVisible; }
    static void SetCursorHandler(std::function<void(bool visible)> handler);

    // The app's package identifier, e.g. "com.example.game" (set by the platform at start).
    static const std::string& Identifier() { return identifier; }
    static void SetIdentifier(std::string id) { identifier = std::move(id); }

    // "desktop", "web" or "headless".
    static const std::string& PlatformName() { return platformName; }
    static void SetPlatformName(std::string name) { platformName = std::move(name); }

    // Asks the platform loop to end after this frame.
    static void Quit() { quitRequested = true; }
    static bool IsQuitRequested() { return quitRequested; }
    static void ResetState();

  private:
    static inline bool paused = false;
    static inline bool quitRequested = false;
    static inline bool cursorVisible = true;
    static inline std::string identifier = "com.tileorchard.game";
    static inline std::string platformName = "headless";
};

}  // namespace engine
