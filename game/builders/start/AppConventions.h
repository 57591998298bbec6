// How the game keeps the platform's conventions, installed by the start-up (StartFromBoot,
// StartGame) through the engine's notices (engine/core/Application.h):
//
//   back   the window's close button (desktop), the browser's back gesture, Escape or the
//          phone's back key: from a level it leads to the menu; from the menu (and the boot
//          screen, the galleries) it leaves the app - the desktop program quits, the page goes
//          back in the browser's history. While a full-screen ad shows, back waits for the ad
//          (its own Close ends it); while the win screen (or a reward) is up, back waits for
//          its buttons, which pay what the level earned; a second back while the menu loads
//          changes nothing.
//   pause  the app losing the input focus, or going to the background (a hidden page, a
//          minimised window), pauses a level that is being played as its pause button does:
//          the game state PAUSE with the pause popup open, so no tap on the board counts and
//          the score stands; the player goes on with the popup's Continue, or home, or
//          restarts. Where the level screen has no pause popup, the pause is the app's own
//          (PAUSE and the game's time scale 0, so nothing moves): coming back (focused and in
//          the foreground again) resumes it from the next frame on, once no full-screen ad
//          covers it (coming back may bring an app-open ad), unless something else has taken
//          over meanwhile (the level ended, another scene, a popup changed the state).
#pragma once

namespace game {

// Installs the back handler and the focus and pause listeners (again: replaces them).
void InstallAppConventions();
// What the back notice does now: true when the game handled it (the app stays), false when
// the platform should leave the app.
bool AnswerBack();
// The focus or foreground changed: pauses or resumes the level as the file comment says.
void AnswerFocus(bool focused, bool inBackground);
// Whether the level is paused by the app itself (no pause popup) because it lost the focus or
// went to the background.
bool IsPausedByApp();

}  // namespace game
