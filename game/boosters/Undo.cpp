// Undo and revive: the board manager hands a taken tile back to its floor holder, and the tile
// flies home (or jumps there, for the revive) and takes its place on the board again: its floor's
// layer and order, taps, and an overlap area whose cover count restarts from zero, so the tiles
// of higher floors shade it again and the lower tiles it lies over are shaded again. Its picture
// stays; triples that vanished never come back and the score is not touched.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "game/board/GameLevelManager.h"
#include "game/board/ItemTile.h"
#include "game/board/ItemTileSlot.h"

namespace game {

using engine::Ease;
using engine::Ref;
using engine::Str;
using engine::Tweens;

namespace {
// The undo's flight home and its swing, seconds.
constexpr float UNDO_SECONDS = 0.2f;
constexpr float UNDO_SWING_OUT = 0.05f, UNDO_SWING_BACK = 0.1f;
constexpr float UNDO_SCALE = 1.1f;
// The revive: seconds before the bar empties, and between that and the shuffle.
constexpr double REVIVE_WAIT = 0.1;
}  // namespace

// ---- GameLevelManager ----

bool GameLevelManager::CheckUndoAvaiable() const {
    return !listCheckUndo_ItemTileSlots.empty();
}

ItemTile* GameLevelManager::DetachLastUndoSlot() {
    Ref<ItemTileSlot> slot = listCheckUndo_ItemTileSlots.back();
    listCheckUndo_ItemTileSlots.pop_back();
    ++barChangeCount;
    ItemTile* tile = slot ? slot->itemTile.Get() : nullptr;
    if (!tile) {
        engine::LogError("undo found a bar slot without its tile; the slot is dropped");
        std::erase(listItemSlots, slot);
        if (slot) engine::Destroy(&slot->gameObject());
        return nullptr;
    }
    engine::GameObject* holder = tile->floorIndex >= 0 && tile->floorIndex < int(listFloors.size())
                                     ? listFloors[size_t(tile->floorIndex)].Get()
                                     : nullptr;
    if (!holder) {
        // The tile keeps its place in the bar rather than vanish with a destroyed slot.
        engine::LogError(Str("undo: tile ", tile->indexShowTile, " names floor ", tile->floorIndex,
                             ", which the board does not have; it stays in the bar"));
        return nullptr;
    }
    // Last child of its floor holder, keeping its place on the screen.
    tile->transform().SetParent(&holder->transform(), true);
    std::erase(listItemSlots, slot);
    slot->itemTile.Reset();
    engine::Destroy(&slot->gameObject());
    return tile;
}

void GameLevelManager::SetUndo() {
    if (listCheckUndo_ItemTileSlots.empty()) return;
    // The bar a running hint chose its tiles for is changing.
    EndSuggest("a tile was undone");
    if (ItemTile* tile = DetachLastUndoSlot()) tile->SetItemTile_Undo();
    StartRoutine(SetListItemSlot_ResetPosition_Now());
}

void GameLevelManager::SetUndoAll() {
    if (!listCheckUndo_ItemTileSlots.empty()) EndSuggest("the bar was emptied");
    // Newest first; the bar ends empty, so nothing needs to slide.
    while (!listCheckUndo_ItemTileSlots.empty())
        if (ItemTile* tile = DetachLastUndoSlot()) tile->SetItemTile_Undo_Now();
}

void GameLevelManager::Revive() {
    StartRoutine(Revive_IEnumerator());
}

engine::Routine GameLevelManager::Revive_IEnumerator() {
    co_await engine::WaitForSeconds{REVIVE_WAIT};
    SetUndoAll();
    co_await engine::WaitForSeconds{REVIVE_WAIT};
    SetShuffle();
}

// ---- ItemTile ----

void ItemTile::StopAnimationsForUndo() {
    // A shuffle under way jumps to its end: the image then shows the tile's picture.
    if (moveShuffle_Sequence.IsActive()) moveShuffle_Sequence.Kill(true);
    // The fly-in stops as a whole, so its landing (SLOT, sound, the bar's check) never runs.
    moveToSlot_Sequence.Kill();
    moveUndo_Sequence.Kill();
    Tweens::KillTweensOf(transform());
    if (objGroup) Tweens::KillTweensOf(objGroup->transform());
}

void ItemTile::SetItemTile_Undo() {
    StopAnimationsForUndo();
    // Above the board while it flies back.
    SetOrderLayer_Move(0);
    SetLayer_Move();

    Ref<ItemTile> self(this);
    float turn = engine::Random::Range(10.0f, 15.0f);
    moveUndo_Sequence = Tweens::CreateSequence();
    moveUndo_Sequence.SetTarget(&gameObject());
    if (objGroup) {
        engine::Transform& group = objGroup->transform();
        moveUndo_Sequence
            .Insert(0, Tweens::Scale(group, UNDO_SCALE, UNDO_SWING_OUT).SetEase(Ease::OutQuad))
            .Insert(0, Tweens::LocalRotate(group, turn, UNDO_SWING_OUT))
            .Insert(UNDO_SWING_OUT,
                    Tweens::Scale(group, 1.0f, UNDO_SWING_BACK).SetEase(Ease::InQuad))
            .Insert(UNDO_SWING_OUT,
                    Tweens::LocalRotate(group, 0.0f, UNDO_SWING_BACK).SetEase(Ease::InQuad));
    }
    moveUndo_Sequence
        .Insert(0,
                Tweens::LocalMove(transform(), HomePosition(), UNDO_SECONDS).SetEase(Ease::OutQuad))
        // Back to the board's size from the bar's (the floors may be scaled to their room).
        .Insert(0, Tweens::Scale(transform(), 1.0f, UNDO_SECONDS).SetEase(Ease::OutQuad))
        .OnComplete([self] {
            if (!self) return;
            self->itemTileState = ITEMTILE_STATE::FLOOR;
            self->SetItemTile_Undo_Finished();
        });
}

void ItemTile::SetItemTile_Undo_Now() {
    StopAnimationsForUndo();
    if (objGroup) {
        objGroup->transform().SetLocalScale({1, 1, 1});
        objGroup->transform().SetLocalEulerAngles({0, 0, 0});
    }
    transform().SetLocalPosition(HomePosition());
    transform().SetLocalScale({1, 1, 1});
    itemTileState = ITEMTILE_STATE::FLOOR;
    SetItemTile_Undo_Finished();
}

void ItemTile::SetItemTile_Undo_Finished() {
    // Free at once; covering tiles, counted again in the next physics step, shade it.
    SetTouch_Avaiable(true);
    SetOrderLayer_Floor();
    SetLayer_Floor();
    SetCheckCollision_Avaiable(true);
}

}  // namespace game
