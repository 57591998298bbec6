// The scene "Menu": the main menu. Its objects, back to front:
//
//   Main Camera       clears the screen behind the canvas
//   Canvas            Canvas, CanvasScaler (1080 x 1920), QNCanvasScaler
//     Backdrop        the orchard backdrop, stretched over the screen
//     BtnSetting      top left: the settings button
//     CoinGroup       top right: the coin pill, TxtCoin and BtnAddCoin (Menu_CoinGroup)
//     Logo            the title artwork (its view: logo)
//     BtnChest        the star chest (StarChestButton): BackLight turning behind it
//                     (BackLightRotateEffect), the chest, the star bar Fill and TxtChest
//     BtnShop         the coin shop's button, beside the chest
//     LevelPill       TxtLevel "Level:{0}" above the play button
//     BtnPlay         the big play button; its icon pulses (IconButtonEffect)
//     BtnLevel        the level list's button
//     BtnParty        the hidden tap counter (never shown)
//     LockGroup       a clear full-screen blocker, active from Play until the level screen
//   MenuManager       the controller
//
// The lower controls keep clear of the ad banner along the bottom edge (BANNER_HEIGHT); taller
// screens (9:19.5) share their extra height above and below the centred column.
#pragma once

namespace game {

// The menu's scene name.
inline constexpr const char* MENU_SCENE_NAME = "Menu";

// Creates the menu's objects in the active scene (the scene's build step).
void BuildMenuScene();
// Registers "Menu" with the scene manager (once; later calls change nothing).
void RegisterMenuScene();

}  // namespace game
