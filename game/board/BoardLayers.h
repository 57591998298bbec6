// The board's drawing layers, back to front, and the names the tiles use.
//
//   "Default"                 the backdrop and the bar's background in ordinary play
//   "Floor1" ... "Floor8"     the tiles resting on floor 1 (the bottom one) ... floor 8
//   "Hover"                   a tile under the finger
//   "Move"                    tiles flying to the bar and standing in it
//   "TutOverlay"              the first tutorial's dimming overlay (the level screen's
//                             `tut1Obj`: a world sprite on this layer, not a canvas image,
//                             because the canvas draws over the whole world)
//   "TutUI"                   the bar's background while the first tutorial runs
//   "Tut", "TutHover", "TutMove"
//                             the tutorial tiles resting, hovered, flying / in the bar
//
// Why this order: the tutorial must show its three tiles and the bar undimmed above the
// overlay, and a tutorial tile flying into the bar must draw over the bar's background, so
// "TutUI" sits between the overlay and the tutorial tiles. The hand pointer over a tile draws
// on "TutMove" with HAND_GUIDE_ORDER, above every tile.
#pragma once

#include <string>
#include <vector>

namespace game {

inline constexpr const char* LAYER_DEFAULT = "Default";
inline constexpr const char* LAYER_HOVER = "Hover";
inline constexpr const char* LAYER_MOVE = "Move";
inline constexpr const char* LAYER_TUT_OVERLAY = "TutOverlay";
inline constexpr const char* LAYER_TUT_UI = "TutUI";
inline constexpr const char* LAYER_TUT = "Tut";
inline constexpr const char* LAYER_TUT_HOVER = "TutHover";
inline constexpr const char* LAYER_TUT_MOVE = "TutMove";
// Order of the tutorial hand on LAYER_TUT_MOVE: above the tiles in the bar (10 x place).
inline constexpr int HAND_GUIDE_ORDER = 1000;

// The layer of the tiles resting on floor `floorIndex` (0 = bottom): "Floor1" for floor 0.
std::string FloorLayerName(int floorIndex);
// Every board layer, back to front (the list above).
std::vector<std::string> BoardSortingLayers();
// Installs BoardSortingLayers() as the engine's sorting layers; the level screen calls it
// before it builds the board.
void InstallBoardSortingLayers();

}  // namespace game
