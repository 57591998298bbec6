#include "game/board/ItemTile.h"

#include <nlohmann/json.hpp>

#include "engine/core/Function.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "game/board/BoardLayers.h"
#include "game/board/BoardListener.h"
#include "game/board/GameLevelManager.h"
#include "game/data/Config.h"
#include "game/screens/meta/audio/SoundManager.h"
#include "game/services/GameHub.h"

namespace game {

using engine::Ease;
using engine::Tweens;
using engine::Vec3;

namespace {

// Seconds of the hover's grow and shrink.
constexpr float HOVER_SECONDS = 0.1f;
// Seconds between the last cover leaving and the tile taking taps.
constexpr double TOUCH_ENABLE_DELAY = 0.1;
// Entrance: slide time, per-floor delay and start offsets (board units).
constexpr float ENTRANCE_SECONDS = 1.0f;
constexpr float ENTRANCE_FLOOR_DELAY = 0.04f;
constexpr float ENTRANCE_OFFSET_VERTICAL = 20.0f;
constexpr float ENTRANCE_OFFSET_SIDEWAYS = 12.0f;

SoundManager* Sound() {
    return GameHub::SoundIfAny();
}

GameLevelManager* Board() {
    return GameLevelManager::instance.Get();
}

}  // namespace

// ---- ItemTileCheckCollision ----

ItemTile* ItemTileCheckCollision::CoveringCandidate(engine::BoxCollider2D& other) const {
    if (!IsActiveAndEnabled() || !other.gameObject().CompareTag(TAG)) return nullptr;
    if (!itemTile || itemTile->itemTileState != ITEMTILE_STATE::FLOOR) return nullptr;
    auto* otherArea = other.gameObject().GetComponent<ItemTileCheckCollision>();
    return otherArea ? otherArea->itemTile.Get() : nullptr;
}

void ItemTileCheckCollision::OnTriggerEnter2D(engine::BoxCollider2D& other) {
    ItemTile* above = CoveringCandidate(other);
    if (!above || above->floorIndex <= itemTile->floorIndex) return;
    ++countCollision;
    itemTile->SetTouch_Avaiable(false);
    itemTile->SetShadow_Avaiable(true);
}

void ItemTileCheckCollision::OnTriggerExit2D(engine::BoxCollider2D& other) {
    ItemTile* above = CoveringCandidate(other);
    if (!above) return;
    if (above->floorIndex > itemTile->floorIndex) --countCollision;
    if (countCollision <= 0) itemTile->SetTouch_Enable();
}

// ---- ItemTile: set-up ----

void ItemTile::Awake() {
    touchCollider2D = gameObject().GetComponent<engine::BoxCollider2D>();
    if (touchCollider2D) touchCollider2D->SetEnabled(true);
    itemTileState = ITEMTILE_STATE::START;
    SetCheckCollision_Avaiable(false);
}

void ItemTile::InitTile(int indexShow, int indexOnMapValue, int floorIndexValue,
                        LevelCell posTileValue, const ItemData* itemDataValue) {
    indexShowTile = indexShow;
    indexOnMap = indexOnMapValue;
    floorIndex = floorIndexValue;
    posTile = posTileValue;
    itemData = itemDataValue;
    pZ = 800.0f - float(indexOnMap);
    if (icon && itemData) {
        icon->sprite = engine::Sprites::Load(ItemSpritePath(*itemData));
        FitIcon();
    }
    SetOrderLayer_Floor();
    SetLayer_Floor();
    ShowTile();
}

Vec3 ItemTile::HomePosition() const {
    return {TILE_SIZE * float(posTile.x), TILE_SIZE * float(posTile.y), pZ};
}

void ItemTile::ShowTile() {
    itemTileState = ITEMTILE_STATE::START_TO_FLOOR;
    Vec3 home = HomePosition();
    Vec3 start = home;
    START_MOVE_TYPE side = START_MOVE_TYPE::TOP;
    if (floorIndex >= 0 && floorIndex < int(Config::listStartMoveType.size()))
        side = Config::listStartMoveType[size_t(floorIndex)];
    switch (side) {
        case START_MOVE_TYPE::TOP:
            start.y += ENTRANCE_OFFSET_VERTICAL;
            break;
        case START_MOVE_TYPE::BOTTOM:
            start.y -= ENTRANCE_OFFSET_VERTICAL;
            break;
        case START_MOVE_TYPE::LEFT:
            start.x -= ENTRANCE_OFFSET_SIDEWAYS;
            break;
        case START_MOVE_TYPE::RIGHT:
            start.x += ENTRANCE_OFFSET_SIDEWAYS;
            break;
    }
    transform().SetLocalPosition(start);
    engine::Ref<ItemTile> self(this);
    // In-back: the tile first backs away a little, then accelerates into place.
    Tweens::LocalMove(transform(), home, ENTRANCE_SECONDS)
        .SetEase(Ease::InBack)
        .SetDelay(float(floorIndex) * ENTRANCE_FLOOR_DELAY)
        .OnComplete([self] {
            if (!self) return;
            self->itemTileState = ITEMTILE_STATE::FLOOR;
            self->SetCheckCollision_Avaiable(true);
        });
}

// ---- Drawing ----

void ItemTile::SetLayer(const std::string& layerName) {
    for (auto* r : {bg.Get(), icon.Get(), shadow.Get()})
        if (r) r->sortingLayerName = layerName;
}

void ItemTile::SetLayer(const char* layerName) {
    SetLayer(std::string(layerName));
}

void ItemTile::SetOrder(int order) {
    for (auto* r : {bg.Get(), icon.Get(), shadow.Get()})
        if (r) r->sortingOrder = order;
}

void ItemTile::SetLayer_Floor() {
    isMouseDown = false;
    SetLayer(isTileTutorial ? std::string(LAYER_TUT) : FloorLayerName(floorIndex));
    if (bg && bgSprite) bg->sprite = bgSprite;
    PlaceCheckCollision();
}

void ItemTile::SetLayer_Hover() {
    SetLayer(isTileTutorial ? LAYER_TUT_HOVER : LAYER_HOVER);
    if (bg && bgHoverSprite) bg->sprite = bgHoverSprite;
    PlaceCheckCollision();
}

void ItemTile::SetLayer_Move() {
    SetLayer(isTileTutorial ? LAYER_TUT_MOVE : LAYER_MOVE);
    if (bg && bgSprite) bg->sprite = bgSprite;
    PlaceCheckCollision();
}

void ItemTile::FitIcon() {
    // The picture fills ICON_SIZE of the tile's face whatever its image's own size.
    if (!icon || !icon->sprite || icon->sprite->Empty()) return;
    engine::Vec2 size = icon->sprite->Size();
    if (size.x <= 0 || size.y <= 0) return;
    icon->transform().SetLocalScale({ICON_SIZE / size.x, ICON_SIZE / size.y, 1});
}

void ItemTile::PlaceCheckCollision() {
    if (itemTileCheckCollision)
        itemTileCheckCollision->transform().SetLocalPosition(OVERLAP_OFFSET);
}

void ItemTile::SetOrderLayer_Floor() {
    SetOrder(posTile.x - 20 * posTile.y + 400);
}

void ItemTile::SetOrderLayer_Move(int indexSlot) {
    SetOrder(10 * indexSlot);
}

const std::string& ItemTile::CurrentLayer() const {
    static const std::string none;
    return bg ? bg->sortingLayerName : none;
}

bool ItemTile::IsOnHoverLayer() const {
    const std::string& layer = CurrentLayer();
    return layer == LAYER_HOVER || (isTileTutorial && layer == LAYER_TUT_HOVER);
}

void ItemTile::EndHover() {
    SetLayer_Floor();
    if (objGroup) Tweens::Scale(objGroup->transform(), 1.0f, HOVER_SECONDS).SetEase(Ease::Linear);
}

// ---- Touch and shade ----

void ItemTile::SetTouch_Avaiable(bool available) {
    if (touchCollider2D) touchCollider2D->SetEnabled(available);
    PlaceCheckCollision();
}

bool ItemTile::GetTouch_Avaiable() const {
    return touchCollider2D && touchCollider2D->Enabled();
}

void ItemTile::SetShadow_Avaiable(bool available) {
    if (shadow) shadow->gameObject().SetActive(available);
}

bool ItemTile::GetShadow_Avaiable() const {
    return shadow && shadow->gameObject().ActiveSelf();
}

void ItemTile::SetTouch_Enable() {
    if (!gameObject().ActiveInHierarchy()) return;
    // The tenth of a second counts from the latest uncovering.
    if (touchEnableRoutine) StopRoutine(touchEnableRoutine);
    touchEnableRoutine = StartRoutine(TouchEnableAfterDelay());
}

engine::Routine ItemTile::TouchEnableAfterDelay() {
    co_await engine::WaitForSeconds{TOUCH_ENABLE_DELAY};
    touchEnableRoutine = {};
    // In the tenth of a second the tile may have been taken (by a hint, while still covered)
    // or covered again (a tile brought back by undo): then it stays as it is.
    const bool covered = itemTileCheckCollision && itemTileCheckCollision->countCollision > 0;
    if (itemTileState != ITEMTILE_STATE::FLOOR || covered) co_return;
    SetTouch_Avaiable(true);
    SetShadow_Avaiable(false);
}

void ItemTile::SetCheckCollision_Avaiable(bool available) {
    if (!itemTileCheckCollision) return;
    engine::GameObject& area = itemTileCheckCollision->gameObject();
    PlaceCheckCollision();
    if (area.ActiveSelf() != available) area.SetActive(available);
}

// ---- Taps ----

bool ItemTile::IsHeldByTutorial() const {
    if (Config::CheckTutorial_1() && !isTileTutorial) return true;
    if (Config::CheckTutorial_2() && Config::isShowTut2) return true;
    if (Config::CheckTutorial_3() && Config::isShowTut3) return true;
    if (Config::CheckTutorial_4() && Config::isShowTut4) return true;
    return false;
}

void ItemTile::SetTouchItemTile() {
    if (Config::gameState != GAME_STATE::PLAYING || itemTileState != ITEMTILE_STATE::FLOOR) return;
    GameLevelManager* board = Board();
    if (Config::CheckTutorial_1()) {
        if (!isTileTutorial) return;
        if (board) board->SetNextTut1(this);
    } else if (isTileTutorial && board) {
        board->SetNextTut1(this);
    }
    if ((Config::CheckTutorial_2() && Config::isShowTut2) ||
        (Config::CheckTutorial_3() && Config::isShowTut3) ||
        (Config::CheckTutorial_4() && Config::isShowTut4))
        return;
    if (!board || !board->IsItemTileMoveToSlot()) {
        engine::Log("Chua the chuyen xuong slot");
        return;
    }
    if (BoardListener* play = BoardListener::Current()) play->HideTut_HandGuide();
    if (SoundManager* sound = Sound()) sound->PlaySound_BlockClick();

    SendToSlot(*board);
}

void ItemTile::SendToSlot(GameLevelManager& board) {
    if (touchEnableRoutine) StopRoutine(touchEnableRoutine);
    touchEnableRoutine = {};
    SetCheckCollision_Avaiable(false);
    SetLayer_Move();
    SetTouch_Avaiable(false);
    SetShadow_Avaiable(false);
    itemTileState = ITEMTILE_STATE::MOVE_TO_SLOT;
    board.AddItemSlot(this);
}

void ItemTile::OnPointerDown(const engine::PointerEventData&) {
    isMouseDown = true;
}

void ItemTile::OnPointerUp(const engine::PointerEventData&) {
    // The release alone takes nothing: a press that slid off and ended elsewhere is no tap,
    // with a mouse as with a finger (whose hover ending on the way out clears the press too).
    isMouseDown = false;
    if (IsOnHoverLayer()) EndHover();
}

void ItemTile::OnPointerClick(const engine::PointerEventData&) {
    // A press and a release on this same tile.
    SetTouchItemTile();
}

void ItemTile::OnPointerEnter(const engine::PointerEventData&) {
    if (Config::gameState != GAME_STATE::PLAYING || itemTileState != ITEMTILE_STATE::FLOOR) return;
    if (IsHeldByTutorial() || engine::Input::TouchCount() < 1) return;
    SetLayer_Hover();
    if (objGroup)
        Tweens::Scale(objGroup->transform(), HOVER_SCALE, HOVER_SECONDS).SetEase(Ease::Linear);
}

void ItemTile::OnPointerExit(const engine::PointerEventData&) {
    if (IsOnHoverLayer()) EndHover();
}

void ItemTile::Update() {
    if (engine::Input::TouchCount() > 0) {
        isCheckTouchCount = true;
    } else if (isCheckTouchCount) {
        isCheckTouchCount = false;
        if (CurrentLayer() == LAYER_HOVER) EndHover();
    }
}

// ---- Fly-in and vanish ----

void ItemTile::SetMoveToSlot(int indexSlot) {
    // An entrance still under way stops where it is; the flight takes over from there.
    Tweens::KillTweensOf(transform());
    if (objGroup) Tweens::KillTweensOf(objGroup->transform());
    SetOrderLayer_Move(indexSlot);
    SetLayer_Move();

    engine::Ref<ItemTile> self(this);
    float turn = engine::Random::Range(10.0f, 15.0f);
    moveToSlot_Sequence = Tweens::CreateSequence();
    moveToSlot_Sequence.SetTarget(&gameObject());
    if (objGroup) {
        engine::Transform& group = objGroup->transform();
        moveToSlot_Sequence
            .Insert(0, Tweens::Scale(group, HOVER_SCALE, 0.1f).SetEase(Ease::OutQuad))
            .Insert(0, Tweens::LocalRotate(group, turn, 0.1f))
            .Insert(0.1, Tweens::Scale(group, 1.0f, 0.2f).SetEase(Ease::InQuad))
            .Insert(0.1, Tweens::LocalRotate(group, 0.0f, 0.2f).SetEase(Ease::InQuad));
    }
    moveToSlot_Sequence
        .InsertCallback(0.1,
                        [] {
                            if (SoundManager* sound = Sound()) sound->PlaySound_Wind();
                        })
        .Insert(0, Tweens::LocalMove(transform(), Vec3{0, 0, 0}, 0.3f).SetEase(Ease::OutQuad))
        // The board may be drawn larger than the bar: the tile takes the bar's size on its way.
        .Insert(0, Tweens::Scale(transform(), 1.0f, 0.3f).SetEase(Ease::OutQuad))
        .OnComplete([self] {
            if (!self) return;
            self->itemTileState = ITEMTILE_STATE::SLOT;
            if (SoundManager* sound = Sound()) sound->PlaySound_BlockMoveFinish();
            if (GameLevelManager* board = Board()) board->SetMoveItemSlot_Finished(self.Get());
        });
}

void ItemTile::SetItemTile_Match3(engine::Function<void()> callback) {
    float turn = engine::Random::Range(10.0f, 15.0f);
    match_Sequence = Tweens::CreateSequence();
    match_Sequence.SetTarget(&gameObject());
    if (objGroup) {
        engine::Transform& group = objGroup->transform();
        match_Sequence.Insert(0, Tweens::Scale(group, HOVER_SCALE, 0.1f).SetEase(Ease::OutQuad))
            .Insert(0, Tweens::LocalRotate(group, turn, 0.1f))
            .Insert(0.1, Tweens::Scale(group, 0.0f, 0.2f).SetEase(Ease::InQuad))
            .Insert(0.1, Tweens::LocalRotate(group, 0.0f, 0.2f).SetEase(Ease::InQuad));
    } else {
        match_Sequence.AppendInterval(0.3);
    }
    match_Sequence.OnComplete([callback = std::move(callback)] {
        if (callback) callback();
    });
}

void ItemTile::SetItemTileTut() {
    isTileTutorial = true;
    SetLayer(LAYER_TUT);
}

// ---- Inspection ----

void ItemTile::Inspect(nlohmann::json& fields) const {
    fields["state"] = ToString(itemTileState);
    fields["picture"] = itemData ? itemData->Number() : 0;
    fields["floor"] = floorIndex;
    fields["cell"] = {posTile.x, posTile.y};
    fields["indexOnMap"] = indexOnMap;
    fields["free"] = itemTileState == ITEMTILE_STATE::FLOOR && GetTouch_Avaiable();
    fields["shaded"] = GetShadow_Avaiable();
    fields["covers"] = itemTileCheckCollision ? itemTileCheckCollision->countCollision : 0;
    fields["tutorial"] = isTileTutorial;
}

}  // namespace game
