// The hint's choice of tiles, as a pure function of the board and the bar: no engine calls,
// so tests and the level tools' bots can run it on plain data.
//
// The board scan lists every tile still under a floor holder: floors bottom first, each floor's
// tiles in their child order. The search walks the scan backwards (the top floor's last tile
// first) into two maps from picture to tiles — the free tiles only, and all tiles — each keeping
// its pictures in the order first met. It then:
//   1. completes a picture of the bar with free tiles: walking the bar from the left, a picture
//      with two in the bar takes one free tile (bar fill <= 6), a picture with one takes two free
//      tiles (fill <= 5); the walk ends at the second tile of the first repeated picture;
//   2. else by the bar's fill n: n <= 4 a whole triple (free tiles first, else any tiles);
//      n = 5 two tiles of the leftmost bar picture that has two on the board (the two standing
//      earliest in the scan); n = 6 one tile of the first bar picture with two in the bar,
//      unless a repeated picture comes first; n = 7 nothing.
// The result never asks for more places than the bar has free.
#pragma once

#include <vector>

namespace game {

// One tile of the board scan.
struct HintTile {
    int picture = 0;    // the tile's picture (an ITEM_TYPE value)
    bool free = false;  // its touch area is enabled: nothing covers it
};

struct HintResult {
    // Indexes into the scan of the tiles to take, in the order they are taken (0 to 3).
    std::vector<int> tiles;
    // True when the search went on to look for one tile with six in the bar.
    bool searchedOneForSix = false;
};

// Chooses the hint's tiles. `bar` holds the pictures of the bar's slots, left to right.
HintResult SearchHint(const std::vector<HintTile>& scan, const std::vector<int>& bar);

}  // namespace game
