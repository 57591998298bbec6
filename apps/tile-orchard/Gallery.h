// The gallery scene: a small showcase of what the engine draws, used by the desktop test
// and by developers checking a platform. It shows sprites on several sorting layers (a
// backdrop, two floors of tiles with shades, a bar with a tile in it), a caption in the
// game's font, a solid orange probe patch at a known place, and a button tile that changes
// its picture and colour on every tap; a column of buttons showing each ad format
// (game/builders/ads/AdsGallery.h), whose "Start ads" builds the service hub when none exists.
#pragma once

namespace tileorchard {

// The name the gallery is registered under.
inline constexpr const char* GALLERY_SCENE = "Gallery";

// Registers the gallery scene with the scene manager.
void RegisterGalleryScene();

}  // namespace tileorchard
