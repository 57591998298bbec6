// Where the level screen puts the board and how much of it a screen shows. The level screen
// lays itself out from these numbers and this fitting (the camera keeps the authored width,
// the canvas follows the width or the height), and the level rules ask the same function
// which tiles a phone would show, so the checker and the game judge a level by one rule.
//
// The visible board is the band between the bottom of the header (caption and star bar) and
// the top of the bar of seven places, across the whole width of the view. The board object
// stands at x = 0 and halfway up that band, so the band is centred on the board's origin.
//
// Each level's tiles are then fitted to that band (FitBoardExtent): the floors are scaled
// about their own centre so the level's tiles fill the band, at most MAX_SCALE times the
// authored size (a three-tile level stays a board, not three giant tiles) and never smaller
// than authored while the authored size fits (every level fits at 9:16 and 9:21, which the
// level checker asks). Only on a screen where even the authored size would reach under the
// header or the bar (a 3:4 tablet with a tall level) are the floors made smaller, because a
// tile under the header cannot be tapped. The bar keeps its size: a tile flying into it
// changes size on its way.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Screen.h"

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

// The view and the board's place for a screen of `width` x `height` pixels whose header and
// bar stand `insets` (pixels) in from the top and bottom edges (the safe area, SafeAreaShift).
BoardView FitBoardView(float width, float height, engine::SafeInsets insets = {});

// A level's tiles, board units around the board's origin (their outer edges).
struct BoardExtent {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// How the floors stand in the board: scaled by `scale` and moved by `offset` (board units),
// so the level's tiles are centred in the visible band and fill it.
struct BoardFit {
    // The largest enlargement of a level's tiles: 1.8 times the authored 1.2 board units.
    static constexpr float MAX_SCALE = 1.8f;
    // Room kept free around the tiles, board units (a hovered tile grows by a tenth, and
    // its shadow reaches below it).
    static constexpr float MARGIN = 0.15f;
    float scale = 1;
    engine::Vec2 offset{0, 0};
};

// The floors' fit of a level's extent into `view`'s visible band (see the file comment). An
// empty extent keeps the authored size, centred.
BoardFit FitBoardExtent(const BoardView& view, const BoardExtent& extent);

}  // namespace game
