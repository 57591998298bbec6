// The board's rules on plain data: the deal, who covers whom, and the bar. The board manager
// plays by these functions, and the level tools' players (tools/levelgen/Bot.h) run the same
// functions on numbers, so a bot's game is the player's game without the animations.
//
// - The deal: a uniformly random order of the level's pictures; one triple per picture taken
//   from that order cyclically (with fewer triples than pictures only the first ones are
//   used); every placement in reading order then draws its picture uniformly from what is
//   left of that pool. Level 1 adds a triple of one picture drawn from the whole list.
// - Covers: a tile covers a tile of a strictly lower floor whose square it overlaps
//   (TilesOverlap); a tile is free when nothing still on the board covers it.
// - The bar: seven places; a taken tile goes right after the last tile of its picture, else
//   to the right end; three of a picture vanish together; a bar that fills up with no three
//   of a picture loses the level.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/Math.h"
#include "game/board/LevelFile.h"

namespace game {

// Places in the bar.
inline constexpr int BAR_PLACES = 7;
// Tiles of one picture that vanish together.
inline constexpr int TRIPLE = 3;

// An integer from a to b - 1 (the game passes its shared generator; the tools a seeded one).
using DrawInteger = engine::Function<int(int a, int b)>;

// The deal for `placementCount` placements (a multiple of 3) and `pictureCount` > 0 pictures:
// for each placement, in reading order, the index of its picture in the level's list. With
// `tutorialTriple` (level 1), three more entries of one picture follow. Empty when the count is
// not a multiple of 3 or there is no picture.
std::vector<int> DealPictures(int placementCount, int pictureCount, bool tutorialTriple,
                              const DrawInteger& draw);

// One tile of a level as the board places it.
struct BoardTile {
    int floor = 0;
    LevelCell cell;
    engine::Vec2 position;  // its centre, board units from the board's origin
};

// The tiles of a level in the order the board creates them: floor by floor from the bottom,
// each floor's rows from the lowest up, each row left to right; on level 1 the tutorial triple
// last (on floor 2, or the top floor of a level with one floor).
std::vector<BoardTile> PlaceBoardTiles(const LevelData& level, int levelNumber);

// For each tile, the tiles it covers (on lower floors, overlapped), in tile order.
std::vector<std::vector<int>> CoverLists(const std::vector<BoardTile>& tiles);

// The place a tile of `picture` takes in a bar holding `bar` (pictures, left to right).
int BarInsertIndex(const std::vector<int>& bar, int picture);
// Whether a bar holding `bar` has lost the level: full, and no picture stands in it three
// times or more (a triple under way).
bool BarIsLost(const std::vector<int>& bar);

// The bar of a game without animations: each taken tile lands at once.
class SlotBar {
  public:
    enum class Landing {
        Placed,  // it stands in the bar
        Triple,  // it made three of its picture, which vanished
        Lost,    // the bar is full with no triple: the level is lost
    };
    // Puts a tile of `picture` into the bar; the bar must not be lost.
    Landing Take(int picture);
    // The pictures in the bar, left to right.
    const std::vector<int>& Pictures() const { return pictures; }

  private:
    std::vector<int> pictures;
};

}  // namespace game
