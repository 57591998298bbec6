// The scene "PopupGallery": the level list, the pause, settings and rate popups on one screen
// over the level backdrop, each opened by a button, with the service hub, its house ads and the
// banner, so they can be seen, tapped and photographed without playing to them. The desktop
// program shows it with --scene PopupGallery, the web page with ?scene=PopupGallery; the
// screenshots and end-to-end tests use it.
//
// Objects scripts find (paths under "Canvas/"): Buttons/BtnPause, Buttons/BtnLevels,
// Buttons/BtnSettings, Buttons/BtnRate, and the popups as MetaPopups.h lists them. The pause
// popup's home and restart lead to "Menu" and "Play" as on the level screen.
#pragma once

namespace game {

inline constexpr const char* POPUP_GALLERY_SCENE_NAME = "PopupGallery";

// Builds the scene's objects in the active scene.
void BuildPopupGallery();
// Registers "PopupGallery" with the scene manager (safe to repeat).
void RegisterPopupGalleryScene();

}  // namespace game
