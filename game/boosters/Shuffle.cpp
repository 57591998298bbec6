// Shuffle: the pictures of the tiles on the board (every child of a floor holder, including a
// tile flying back by undo) are dealt anew among those same tiles. No tile moves, so free tiles
// stay free and covered ones covered; the count of each picture on the board is kept; tiles in
// the bar (children of their slots) keep theirs.
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "game/board/GameLevelManager.h"
#include "game/board/ItemTile.h"

namespace game {

using engine::Ease;
using engine::Ref;
using engine::Tweens;

namespace {
// The tile shrinks to nothing, changes its image, and grows back, seconds.
constexpr float SHRINK_SECONDS = 0.1f, GROW_SECONDS = 0.2f;
}  // namespace

void GameLevelManager::SetShuffle() {
    // The pictures a running hint chose its tiles for are about to change hands.
    EndSuggest("the board was shuffled");
    listShuffle_ItemTiles.clear();
    for (const auto& floor : listFloors) {
        if (!floor) continue;
        engine::Transform& holder = floor->transform();
        for (int i = 0; i < holder.ChildCount(); ++i)
            if (auto* tile = holder.GetChild(i)->gameObject().GetComponent<ItemTile>())
                listShuffle_ItemTiles.push_back(tile);
    }
    // A uniformly random permutation of the board's pictures.
    std::vector<const ItemData*> left;
    for (const auto& tile : listShuffle_ItemTiles) left.push_back(tile->itemData);
    std::vector<const ItemData*> pictures;
    while (!left.empty()) {
        int at = DealRandom().Range(0, int(left.size()));
        pictures.push_back(left[size_t(at)]);
        left.erase(left.begin() + at);
    }
    for (size_t i = 0; i < listShuffle_ItemTiles.size(); ++i)
        listShuffle_ItemTiles[i]->SetItemTile_Shuffle(pictures[i]);
}

void ItemTile::SetItemTile_Shuffle(const ItemData* newItemData) {
    // From here on the bar, the triples and the hint see the new picture.
    itemData = newItemData;
    // A shuffle still under way gives way; this one sets the image.
    moveShuffle_Sequence.Kill();

    Ref<ItemTile> self(this);
    float turn = engine::Random::Range(10.0f, 15.0f);
    moveShuffle_Sequence = Tweens::CreateSequence();
    // Bound to the picture's object: it ends with the tile, but a tap's fly-in (which stops
    // the tweens of the tile and of its visual part) does not stop it, so the image still
    // changes when the tile is taken during the shrink.
    if (icon) moveShuffle_Sequence.SetTarget(&icon->gameObject());
    if (objGroup) {
        engine::Transform& group = objGroup->transform();
        moveShuffle_Sequence
            .Insert(0, Tweens::Scale(group, 0.0f, SHRINK_SECONDS).SetEase(Ease::OutQuad))
            .Insert(0, Tweens::LocalRotate(group, turn, SHRINK_SECONDS))
            .Insert(SHRINK_SECONDS, Tweens::Scale(group, 1.0f, GROW_SECONDS).SetEase(Ease::InQuad))
            .Insert(SHRINK_SECONDS,
                    Tweens::LocalRotate(group, 0.0f, GROW_SECONDS).SetEase(Ease::InQuad));
    } else {
        moveShuffle_Sequence.AppendInterval(SHRINK_SECONDS + GROW_SECONDS);
    }
    moveShuffle_Sequence
        .InsertCallback(SHRINK_SECONDS,
                        [self] {
                            if (self) self->SetItemTile_Shuffle_ChangeItemData();
                        })
        .OnComplete([self] {
            if (!self) return;
            // Back on its floor's layer, unless it was taken or is flying back meanwhile:
            // those draw on "Move" until they land.
            if (self->itemTileState == ITEMTILE_STATE::FLOOR) self->SetLayer_Floor();
            self->PlaceCheckCollision();
        });
}

void ItemTile::SetItemTile_Shuffle_ChangeItemData() {
    if (!icon || !itemData) return;
    icon->sprite = engine::Sprites::Load(ItemSpritePath(*itemData));
    FitIcon();
}

}  // namespace game
