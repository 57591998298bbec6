#include "game/builders/board/BoardTemplates.h"

#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/Tween.h"
#include "game/board/BoardLayers.h"
#include "game/board/GameLevelManager.h"
#include "game/board/ItemTile.h"
#include "game/board/ItemTileSlot.h"

namespace game {

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Transform;

engine::SpriteHandle LoadBoardSprite(const char* path) {
    return engine::Sprites::Load(path, {.pixelsPerUnit = BOARD_PIXELS_PER_UNIT});
}

void FitSpriteWidth(SpriteRenderer& renderer, float width) {
    if (!renderer.sprite || renderer.sprite->Empty()) return;
    engine::Vec2 size = renderer.sprite->Size();
    if (size.x <= 0) return;
    float s = width / size.x;
    renderer.transform().SetLocalScale({s, s, 1});
}

namespace {

SpriteRenderer* AddSprite(const char* name, Transform& parent, engine::SpriteHandle sprite,
                          engine::Vec3 at, float width) {
    GameObject* object = GameObject::Create(name, &parent);
    object->transform().SetLocalPosition(at);
    auto* renderer = object->AddComponent<SpriteRenderer>(std::move(sprite), LAYER_DEFAULT, 0);
    FitSpriteWidth(*renderer, width);
    return renderer;
}

}  // namespace

GameObject* BuildItemTileTemplate(Transform* parent) {
    GameObject* tile = GameObject::Create("ItemTile", parent);
    tile->AddComponent<engine::BoxCollider2D>(
        engine::Vec2{ItemTile::TOUCH_SIZE, ItemTile::TOUCH_SIZE});
    auto* item = tile->AddComponent<ItemTile>();

    GameObject* group = GameObject::Create("Group", &tile->transform());
    item->objGroup = group;
    item->bgSprite = LoadBoardSprite(TILE_SPRITE);
    item->bgHoverSprite = LoadBoardSprite(TILE_HOVER_SPRITE);
    item->bg = AddSprite("Bg", group->transform(), item->bgSprite, {}, ItemTile::TILE_SIZE);
    // The picture's sprite is set by InitTile, which also scales it to ICON_SIZE.
    item->icon =
        AddSprite("Icon", group->transform(), nullptr, ItemTile::ICON_OFFSET, ItemTile::ICON_SIZE);
    item->shadow = AddSprite("Shadow", group->transform(), LoadBoardSprite(TILE_SHADE_SPRITE),
                             ItemTile::SHADOW_OFFSET, ItemTile::TILE_SIZE);
    item->shadow->color = {1, 1, 1, ItemTile::COVERED_SHADE_ALPHA};
    item->shadow->gameObject().SetActive(false);

    GameObject* area = GameObject::Create("CheckCollision", &tile->transform());
    area->SetTag(ItemTileCheckCollision::TAG);
    area->transform().SetLocalPosition(ItemTile::OVERLAP_OFFSET);
    area->AddComponent<engine::BoxCollider2D>(
        engine::Vec2{ItemTile::OVERLAP_SIZE, ItemTile::OVERLAP_SIZE});
    auto* check = area->AddComponent<ItemTileCheckCollision>();
    check->itemTile = item;
    item->itemTileCheckCollision = check;
    return tile;
}

GameObject* BuildItemTileSlotTemplate(Transform* parent) {
    GameObject* slot = GameObject::Create("ItemTileSlot", parent);
    slot->AddComponent<ItemTileSlot>();
    return slot;
}

GameObject* BuildHandGuideTemplate(Transform* parent) {
    GameObject* hand = GameObject::Create("HandGuide", parent);
    SpriteRenderer* sprite = AddSprite("Hand", hand->transform(),
                                       LoadBoardSprite(HAND_GUIDE_SPRITE), {}, HAND_GUIDE_SIZE);
    sprite->sortingLayerName = LAYER_TUT_MOVE;
    sprite->sortingOrder = HAND_GUIDE_ORDER;
    // A gentle press, over and over, so the eye finds the hand at once.
    float rest = sprite->transform().LocalScale().x;
    engine::Tweens::Scale(sprite->transform(), rest * 0.88f, 0.45f)
        .SetEase(engine::Ease::InOutQuad)
        .SetLoops(-1, engine::LoopType::Yoyo);
    return hand;
}

void RegisterBoardTemplates() {
    engine::Prefabs::Register(GameLevelManager::ITEM_TILE_TEMPLATE, BuildItemTileTemplate);
    engine::Prefabs::Register(GameLevelManager::ITEM_TILE_SLOT_TEMPLATE, BuildItemTileSlotTemplate);
    engine::Prefabs::Register(GameLevelManager::HAND_GUIDE_TEMPLATE, BuildHandGuideTemplate);
}

}  // namespace game
