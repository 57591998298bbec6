// Drawing a sprite into a screen rectangle, plain or nine-sliced: the helpers the UI canvas
// builds its images from. Rectangles are screen pixels (y down).
#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

namespace engine {

// Appends `sprite` stretched over `rect` as one item (nothing for an empty sprite or a fully
// transparent colour). `header` gives the item's other fields.
void AppendSprite(DrawList& list, const Sprite& sprite, const ScreenRect& rect, Color color,
                  const DrawItem& header);

// Appends `sprite` nine-sliced over `rect`: the corners keep their size, the edges stretch
// along one axis and the centre along both. `borderScale` is screen pixels per picture pixel
// for the borders. When the rectangle is smaller than the borders, they shrink in proportion.
// A sprite without borders is drawn as AppendSprite does.
void AppendSliced(DrawList& list, const Sprite& sprite, const ScreenRect& rect, Color color,
                  float borderScale, const DrawItem& header);

}  // namespace engine
