// ItemTileSlot: one place of the bar below the board. It holds one tile (the tile object is
// its child) and slides along the bar as tiles are added and triples leave.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace game {

class ItemTile;

class ItemTileSlot : public engine::Component {
  public:
    // Seconds a slot takes to slide to its place.
    static constexpr float SLIDE_SECONDS = 0.2f;

    // The tile it holds.
    engine::Ref<ItemTile> itemTile;
    // The running slide.
    engine::Tween moveResetPosSlot_Sequence;

    // Position of bar place `indexSlot` (0...6) relative to the slot holder: x = 1.2 (i - 2.7).
    static engine::Vec3 PlacePosition(int indexSlot);

    // Starts the tile's vanish; the slot destroys itself (and the tile) when it ends.
    void SetItemSlot_Match3();
    // Destroys the slot object and with it the tile.
    void ItemTileSlot_Match3_CallBack();
    // Slides to place `indexSlot` in 0.2 s (out-quad); the tile draws with order 10 x place.
    void ResetPosSlot(int indexSlot);
};

}  // namespace game
