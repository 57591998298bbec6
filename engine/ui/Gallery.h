// The widget gallery: a canvas showing every UI widget at work, for the gallery scene, the
// automated screenshots and manual checks on a phone.
#pragma once

#include "engine/core/GameObject.h"

namespace engine::ui {

// Builds the gallery canvas under `parent` (null: a root of the active scene) and returns it.
// It holds a title text, sliced, simple and filled images (horizontal, vertical and radial
// fills sweeping), a slider, a button that changes the colour and caption of a swatch when
// tapped ("Tapped N"), a disabled button, a scrolling list of 1,000 recycled cells and a
// looping particle burst. Objects are named so scripts can find them: "GalleryCanvas/Panel/
// ColorButton", ".../Swatch", ".../List" and so on.
GameObject* BuildWidgetGallery(Transform* parent = nullptr);

}  // namespace engine::ui
