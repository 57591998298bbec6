// The scene "Prototype": the prototype board, an earlier and simpler tile board of canvas
// buttons, played through its own 20 levels. The game's flow never loads it; the desktop
// program shows it with --scene Prototype and the web page with ?scene=Prototype.
//
//   Main Camera        Camera (clears to the backdrop's colour)
//   GridDiagnostic     logs the first floor of "NewLevel/Level1" as a grid when the scene starts
//   Canvas             Canvas, CanvasScaler (1080 x 1920; width on narrow screens, height on wide)
//     Backdrop         the level backdrop, stretched over the screen
//     GameManager      GameManager, centred; its children, back to front:
//       Level          the loaded level (LevelController), built from "Level/Level<n>":
//         Floor0 ...   Floor, BOARD_Y above the centre; the tiles (Tile, see Tile.h)
//         Bar          the bar picture with its seven places, BAR_Y below the centre
//         UndoBtn      Button: one undo
//       WinPopUp       WinPopUp, ScaleTransision: "Level complete!" and Next; hidden
//
// The scene "PrototypeAd": the ad-recording board and the custom cursor, in the world:
//
//   Main Camera        Camera framing the 6 x 6 grid (its centre (-0.625, 2.625))
//   Backdrop           the level backdrop on "Background"
//   AdMode             AdMode; its tiles (AdTile, see AdMode.h) on "Tiles"
//   Cursor             MouseCustom, the hand picture on "Cursor"
//
// It is a scene of its own (--scene PrototypeAd, ?scene=PrototypeAd): the recording board and
// the prototype board would cover each other, and the cursor is a world sprite, which the
// prototype's full-screen canvas would hide.
#pragma once

#include "engine/core/GameObject.h"
#include "game/prototype/AdMode.h"
#include "game/prototype/LevelController.h"
#include "game/prototype/PrototypeLevel.h"

namespace game::prototype {

inline constexpr const char* PROTOTYPE_SCENE_NAME = "Prototype";
inline constexpr const char* PROTOTYPE_AD_SCENE_NAME = "PrototypeAd";

// Canvas units: the tile's edge, the floors' centre and the bar's centre from the canvas centre,
// and the undo button's place.
inline constexpr float TILE_SIZE = 150.0f;
inline constexpr float BOARD_Y = 170.0f;
inline constexpr float BAR_Y = -560.0f;
inline constexpr float UNDO_Y = -760.0f;

// The tile template: a tile of `tileType` under `parent` (see Tile.h for its tree).
Tile* BuildPrototypeTile(int tileType, engine::Transform* parent);
// A level's tree from its data: the controller on the root, the floors with their placeholders,
// the bar and the undo button. Its components wake when the tree is complete.
engine::GameObject* BuildPrototypeLevel(const PrototypeLevelData& level, engine::Transform* parent);

// The ad-recording board's tile template (see AdMode.h for its tree).
AdTile* BuildAdTile(engine::Transform* parent);

// The scenes' build steps.
void BuildPrototypeScene();
void BuildPrototypeAdScene();
// Registers "Prototype" and "PrototypeAd" (once; later calls change nothing).
void RegisterPrototypeScenes();

}  // namespace game::prototype
