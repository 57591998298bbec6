// The app as the platform sees it: going to the background and back, quitting, opening a
// web address, the package identifier. Platform backends install the handlers and send the
// notices; the game reads and listens.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Function.h"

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
    static void SetPauseListener(std::string name, engine::Function<void(bool paused)> listener);
    // Whether the app has the input focus now (true at start).
    static bool IsFocused() { return focused; }
    // Calls `listener` (replacing one of the same name; nullptr removes it) after the
    // components on every focus notice.
    static void SetFocusListener(std::string name, engine::Function<void(bool focused)> listener);

    // The platform's back: the window's close button, the browser's back gesture, the Escape
    // or the phone's back key. The game's handler answers true when it dealt with it (the app
    // stays); without a handler, or when it answers false, the app leaves as the platform
    // leaves (LeaveApp). Platforms call it on the main thread, between frames or inside one.
    static void NotifyBack();
    // The game's answer to back (nullptr: none, every back leaves the app); a fresh engine
    // (ResetState) has none.
    static void SetBackHandler(engine::Function<bool()> handler);
    // Leaves the app the platform's way: the desktop quits (the default, Quit), the page goes
    // back in the browser's history; the platform installs its own.
    static void LeaveApp();
    static void SetLeaveHandler(engine::Function<void()> handler);

    // Asks the platform to open `url` in the browser or store; the default only logs it.
    static void OpenURL(std::string_view url);
    static void SetOpenUrlHandler(engine::Function<void(std::string_view url)> handler);

    // The address fragment of a link that opened the app, or arrived while it runs (the page's
    // "#progress=CODE"); the platform sets it, the game takes it once: TakeOpenedLink returns it
    // and leaves it empty. Empty where the app was not opened by a link.
    static void NotifyOpenedLink(std::string fragment) { openedLink = std::move(fragment); }
    static std::string TakeOpenedLink() { return std::exchange(openedLink, std::string()); }
    static bool HasOpenedLink() { return !openedLink.empty(); }

    // Shows or hides the system's mouse cursor over the game (a game that draws its own
    // cursor hides it); the platform installs the handler that does it. Shown at start.
    static void SetCursorVisible(bool visible);
    static bool IsCursorVisible() { return cursorVisible; }
    static void SetCursorHandler(engine::Function<void(bool visible)> handler);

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
    static inline bool focused = true;
    static inline bool quitRequested = false;
    static inline bool cursorVisible = true;
    static inline std::string identifier = "com.tileorchard.game";
    static inline std::string platformName = "headless";
    static inline std::string openedLink;
};

}  // namespace engine
