#include "game/board/ItemTileSlot.h"

#include "engine/core/GameObject.h"
#include "game/board/ItemTile.h"

namespace game {

engine::Vec3 ItemTileSlot::PlacePosition(int indexSlot) {
    return {ItemTile::TILE_SIZE * (float(indexSlot) - 2.7f), 0, 0};
}

void ItemTileSlot::SetItemSlot_Match3() {
    engine::Ref<ItemTileSlot> self(this);
    if (!itemTile) {
        ItemTileSlot_Match3_CallBack();
        return;
    }
    itemTile->SetItemTile_Match3([self] {
        if (self) self->ItemTileSlot_Match3_CallBack();
    });
}

void ItemTileSlot::ItemTileSlot_Match3_CallBack() {
    engine::Destroy(&gameObject());
}

void ItemTileSlot::ResetPosSlot(int indexSlot) {
    if (itemTile) itemTile->SetOrderLayer_Move(indexSlot);
    moveResetPosSlot_Sequence.Kill();
    moveResetPosSlot_Sequence =
        engine::Tweens::LocalMove(transform(), PlacePosition(indexSlot), SLIDE_SECONDS)
            .SetEase(engine::Ease::OutQuad);
}

}  // namespace game
