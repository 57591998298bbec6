// The sets of the level list, pause, settings and rate popups that the screens build, in
// drawing order (each popup's class and the builder of its tree are in its own folder under
// game/popups/):
//
//   level screen  PausePopup2, LevelPopup, RatePopup    (the list and the rate popup open
//                                                        over the pause)
//   menu          SettingPopup, LevelPopup, RatePopup,  (the rate and the move popups open
//                 MoveProgressPopup                      after settings; MoveProgressPopup.h
//                                                        builds its own tree)
//
// Every panel is centred and sized to fit a 1080 x 1920 canvas with the banner's strip
// (BANNER_HEIGHT) free below it; on taller screens the dimming sheet fills the rest.
//
// What the automation sees (paths under the canvas):
//   PausePopup2/popup/Content/  BtnSound BtnMusic BtnRate BtnContinue BtnRestart BtnLevels
//                               BtnHome
//   SettingPopup/popup/         BtnClose, Content/ BtnSound BtnMusic BtnRate BtnMoveProgress
//                               BtnPrivacy
//   RatePopup/popup/            BtnClose, Content/BtnLike
//   LevelPopup/popup/           BtnClose, Content/ StarPill/TxtCounStar,
//                               List (ScrollRect, RecycledGrid) / Viewport / Content / Level<n>
//                               (one live cell per level in view; its button is
//                               Level<n>/itemLevelView)
#pragma once

namespace engine {
class Transform;
}

namespace game {

// The level screen's set: pause, level list, rate.
void BuildLevelScreenPopups(engine::Transform* canvas);
// The menu's set: settings, level list, rate, move progress.
void BuildMenuPopups(engine::Transform* canvas);

}  // namespace game
