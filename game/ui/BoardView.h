// Where the level screen puts the board and how much of it a screen shows. The level screen
// lays itself out from these numbers and this fitting (the camera keeps the authored width,
// the canvas follows the width or the height), and the level rules ask the same function
// which tiles a phone would show, so the checker and the game judge a level by one rule.
//
// The visible board is the band between the bottom of the header (caption and star bar) and
// the top of the bar of seven places, across the whole width of the view. The board object
// stands at x = 0 and halfway up that band, so the band is centred on the board's origin.
#pragma once

#include "engine/core/Math.h"

namespace game {

// The level screen's layout, in canvas units of its 1080 x 1920 reference unless said.
struct LevelScreenLayout {
    // The canvas's reference resolution: the 9:16 layout's size in canvas units.
    static constexpr engine::Vec2 REFERENCE{1080, 1920};
    // The camera's orthographic half-height at 9:16, world units.
    static constexpr float CAMERA_SIZE = 11.04f;
    // From the top edge to the bottom of the header (the star icons reach this far).
    static constexpr float HEADER_HEIGHT = 250.0f;
    // From the bottom edge to the bar's centre.
    static constexpr float SLOT_PLACE_FROM_BOTTOM = 386.0f;
    // Half the bar picture's height, world units (204 px at the board's 133.3 px per unit).
    static constexpr float BAR_HALF_HEIGHT = 0.765f;
};

// The fitted view of a screen and the board's place in it.
struct BoardView {
    float halfWidth = 0, halfHeight = 0;  // what the fitted camera shows, world units
    float worldPerCanvas = 0;             // world units per canvas unit
    float boardY = 0;                     // the board object's world y (its x is 0)
    // Half the visible board's width and height around the board's origin, world units
    // (the board's units: the board is not scaled).
    float visibleHalfWidth = 0, visibleHalfHeight = 0;
};

// The view and the board's place for a screen of `width` x `height` pixels.
BoardView FitBoardView(float width, float height);

}  // namespace game
