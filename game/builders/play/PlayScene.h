// The scene "Play": the level screen. Its objects, back to front:
//
//   Main Camera      Camera, CameraFitWidth (initialSize 11.04: the board keeps its width)
//   Backdrop         the level backdrop on "Default", stretched over the view at build time
//                    and enlarged on wider screens by BackgroundFitAll
//   Tut1Overlay      tut1Obj: the first tutorial's dimming sheet on "TutOverlay", hidden
//   Board            built by the controller from the level (floors, bar, tiles)
//   Canvas           Canvas, CanvasScaler (1080 x 1920), QNCanvasScaler
//     Header         the caption "Level: {0}" on its pill and the star bar (StarGroup), the
//                    pause button (BtnPause) at the top left and the spin wheel's
//                    watch-video button (BtnWatchVideo) at the top right
//     SlotPlace      slotBGTranform: where the bar of seven places stands, 386 canvas units
//                    above the bottom edge, just above the footer
//     Footer         bgFooter: the panel the booster buttons stand on
//       BtnUndo, BtnSuggest, BtnShuffle   the boosters: picture, Lock (ButtonItemLockManager),
//                    CountBadge/Count (objXBG, txtXCount) and Plus (txtXAdd) at count 0
//       Tut2Overlay, Tut3Overlay, Tut4Overlay   the booster introductions' overlays,
//                    hidden (game/builders/play/TutorialLayers.h)
//     HandGuideLayer handParent: where the hand pointer (HandGuide2) stands over a button
//     LockGroup      a clear full-screen image that swallows taps until play starts
//     BuyItemPopup   the purchase popup (closed until a booster with none left is tapped)
//     FreeItemPopup  the free-booster popup (one booster for a rewarded video)
//     PausePopup2, LevelPopup, RatePopup   pause, the level list and rate (game/builders/popups)
//     SpinPopup, ChestPopup, RewardPopup, ShopPopup2   the wheel, the star chest, the reward
//                    popup and the coin shop (closed; their layout is game/builders/rewards)
//   GamePlayManager  the controller
//
// The board is centred between the star bar and the bar, so taller screens share their extra
// height above and below it. The canvas draws over the world, so the world's tutorial overlay
// never dims the header.
#pragma once

#include <string>

#include "game/ui/BoardView.h"

namespace game {

// The level screen's scene name.
inline constexpr const char* PLAY_SCENE_NAME = "Play";
// Canvas units from the bottom edge to the bar's centre, and the footer's height.
inline constexpr float SLOT_PLACE_FROM_BOTTOM = LevelScreenLayout::SLOT_PLACE_FROM_BOTTOM;
// The footer's top stays below the bar's picture also on a 3:4 tablet, where the canvas follows
// the screen's height and the bar, sized in world units, stands taller in canvas units.
inline constexpr float FOOTER_HEIGHT = 176.0f;
// The footer stands above the ad banner's strip (BANNER_HEIGHT, game/ads) with this gap.
inline constexpr float FOOTER_GAP = 8.0f;

// What the next load of "Play" plays, beside the controller's own level choice.
struct PlaySceneOptions {
    // A Tiled map file to play instead of the level asset (empty: the asset).
    std::string levelFile;
    // With levelFile: the level number it is played as (its tutorials, the progress a win
    // unlocks); 0 takes the number in the file name ("Level12.tmj": 12), else
    // LEVEL_FILE_PLAIN_LEVEL.
    int levelFileNumber = 0;
};

// The level a level file without a number in its name is played as: the first level that has
// no tutorial (level 1 adds its tutorial triple, levels 2 to 5 teach the boosters and the
// wheel) and every booster, so a designer's level plays as drawn.
inline constexpr int LEVEL_FILE_PLAIN_LEVEL = 6;

// The options the next "Play" load uses; start-up sets them.
PlaySceneOptions& NextPlayOptions();

// Creates the level screen's objects in the active scene (the scene's build step).
void BuildPlayScene();
// Registers "Play" with the scene manager (once; later calls change nothing).
void RegisterPlayScene();

}  // namespace game
