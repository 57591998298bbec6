// The scene "KitGallery": every widget of the scene kit at work on one screen, built with the
// kit itself - images, a sliced image, texts, punch, state and greyed-out buttons, a popup in
// the popup form, the floating notice, a countdown with its fill, the display-only countdown,
// a badge with its attention loop and the circular list. The desktop program shows it with
// --scene KitGallery, the web page with ?scene=KitGallery; screenshots and the browser test
// use it.
//
// Objects scripts find (paths under "Canvas/"): Buttons/BtnPunch, Buttons/BtnState,
// Buttons/BtnDisabled, Buttons/BtnPopup, Buttons/BtnNotify, Carousel (CircleScrollRect),
// TxtPicked, Timers/CountDown, Timers/FakeCountDown, Pictures/Badge, GalleryPopup (Popup) with
// popup/Content/BtnOk, NotificationPopup.
#pragma once

namespace game {

inline constexpr const char* KIT_GALLERY_SCENE_NAME = "KitGallery";

// Builds the scene's objects in the active scene.
void BuildKitGallery();
// Registers "KitGallery" with the scene manager (safe to repeat).
void RegisterKitGalleryScene();

}  // namespace game
