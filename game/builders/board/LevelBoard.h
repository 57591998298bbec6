// The board object of a level, built from a level as read by the level reader:
//
//   Board             GameLevelManager (settings record, picture list, templates)
//     GridMaps        gridMapGroup: one hidden BoardGridMap per floor ("Floor1" ...)
//     Floors          one holder per floor ("Floor1" ...), at its authored position
//     Bar             the bar's holder; InitSlotPosition puts it at the bar's place
//       SlotBG        slotBG: the bar's background (Board/bar on "Default")
//       Slots         slotParentTranform: bar place i at x = 1.2 (i - 2.7), which puts the
//                     places on the seven squares of the bar picture
//
// The level screen calls BuildLevelBoard with "NewLevel/Level<n>" as read by LoadLevel, or
// with any level file read by LoadLevelFile (the designers' --level-file runs).
#pragma once

#include "engine/core/GameObject.h"
#include "game/board/LevelFile.h"

namespace game {

// Where the slot holder sits relative to the bar background, board units: place 3 (x 0.36)
// on the picture's middle square, and the squares' centres 4 px above the picture's centre.
inline constexpr engine::Vec3 SLOT_HOLDER_OFFSET{-0.36f, 0.03f, 0};

// Builds the board object of `level` under `parent` (nullptr: a root of the active scene),
// registers the board's templates, and returns it; its GameLevelManager is already
// GameLevelManager::instance. Its first frame reads the floors and starts the entrance.
engine::GameObject* BuildLevelBoard(const LevelData& level, engine::Transform* parent);

}  // namespace game
