// The level screen's booster introductions as drawn: one overlay per introduction (undo, hint,
// shuffle).
//
// The overlays are children of the footer, after the booster buttons:
//
//   Footer
//     BtnUndo, BtnSuggest, BtnShuffle
//     Tut2Overlay, Tut3Overlay, Tut4Overlay   hidden; each a dimming sheet far larger than
//                                             any screen and a caption above the bar saying
//                                             what to tap
//   HandGuideLayer                            the hand pointer, over the whole footer
//
// The canvas draws a later sibling over an earlier one, so an overlay dims the board (the
// world draws under the canvas), the header, the footer and the other buttons, while the
// button the controller moves to the end of the footer's list draws in front of it; the
// hand's layer, a later child of the canvas, draws over both, as do the popups and notices.
//
// The sheet only dims: it takes no taps, so the pause and spin buttons and the other boosters
// stay usable (a player can always pause and leave), and the board's tiles are held by the
// controller's introduction flags, not by the sheet.
#pragma once

#include "engine/core/GameObject.h"

namespace game {

class GamePlayManager;

// The first tutorial's caption (level 1): what to do, and the goal.
inline constexpr const char* TUT1_CAPTION =
    "Tap a tile: three alike vanish\nClear the board; 7 without a triple lose";
// The captions of the undo, hint and shuffle introductions.
inline constexpr const char* TUT2_CAPTION = "Tap Undo to put the last tile back";
inline constexpr const char* TUT3_CAPTION = "Tap Hint and a triple is found for you";
inline constexpr const char* TUT4_CAPTION = "Tap Shuffle to deal the pictures anew";

// Builds the three overlays under `footer` (after the booster buttons) and the first
// tutorial's caption (no sheet of its own: the board's Tut1Overlay dims the world), and hands
// them to the controller.
void BuildTutorialLayers(GamePlayManager& play, engine::GameObject& footer);

}  // namespace game
