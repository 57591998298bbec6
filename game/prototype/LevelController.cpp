#include "game/prototype/LevelController.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/prototype/GameManager.h"
#include "game/prototype/ScaleTransision.h"

namespace game::prototype {

using engine::Ref;
using engine::Str;
using engine::Vec3;

void LevelController::Awake() {
    TilesOfLevel.clear();
    for (size_t k = 0; k < TypeOfLevel.size(); ++k) {
        int amount = k < TileAmount.size() ? TileAmount[k] : 0;
        for (int n = 0; n < amount; ++n) TilesOfLevel.push_back(TypeOfLevel[k]);
    }
    ShufferTiles();
    InitTiles();
    tilesInBar = {};
    TypeInBar.clear();
}

void LevelController::ShufferTiles() {
    int count = static_cast<int>(TilesOfLevel.size());
    for (int i = 0; i < count; ++i)
        std::swap(TilesOfLevel[i], TilesOfLevel[engine::Random::Range(i, count)]);
}

void LevelController::InitTiles() {
    size_t next = 0;
    int placeholders = 0;
    for (auto& floorRef : floors) {
        Floor* floor = floorRef.Get();
        if (!floor) continue;
        // The author's placeholders, in hierarchy order, taken before any tile is added.
        std::vector<Tile*> found = floor->gameObject().GetComponentsInChildren<Tile>(true);
        for (Tile* placeholder : found) {
            ++placeholders;
            engine::Transform& place = placeholder->transform();
            Vec3 at = place.LocalPosition();
            engine::Transform* holder = place.Parent();
            if (next < TilesOfLevel.size() && tileBuilder) {
                if (Tile* tile = tileBuilder(TilesOfLevel[next], holder)) {
                    // Named by the deal's order, so every tile has a path of its own.
                    tile->gameObject().SetName(Str("Tile", next));
                    tile->transform().SetLocalPosition(at);
                    tile->x = at.x;
                    tile->y = at.y;
                    tile->isActive = true;
                }
                ++next;
            }
            engine::Destroy(&placeholder->gameObject());
        }
    }
    if (placeholders != static_cast<int>(TilesOfLevel.size()))
        engine::LogWarning(Str("LevelController ", gameObject().Name(), ": ", placeholders,
                               " placeholders for ", TilesOfLevel.size(), " tiles; ",
                               std::min<size_t>(placeholders, TilesOfLevel.size()),
                               " tiles are dealt"));
    if (!tileBuilder && !TilesOfLevel.empty())
        engine::LogError(Str("LevelController ", gameObject().Name(), ": no tile template"));
}

void LevelController::Start() {
    for (size_t i = 0; i < floors.size(); ++i)
        if (Floor* floor = floors[i].Get()) floor->FloorTransition(static_cast<int>(i));
    if (auto* button = undoBtn.Get())
        button->onClick.AddListener([this] { Undo(); }, Ref<engine::Object>(this));
    StartRoutine(FirstCheck());
}

engine::Routine LevelController::FirstCheck() {
    co_await engine::WaitForSeconds{FIRST_CHECK_DELAY};
    CheckClicked();
}

int LevelController::TilesOnFloors() const {
    int count = 0;
    for (auto& floorRef : floors)
        if (Floor* floor = floorRef.Get()) {
            engine::Transform& t = floor->transform();
            for (int i = 0; i < t.ChildCount(); ++i) {
                engine::GameObject& child = t.GetChild(i)->gameObject();
                if (!child.IsDestroying() && child.GetComponent<Tile>()) ++count;
            }
        }
    return count;
}

void LevelController::CheckClicked() {
    if (won) return;
    int count = 0;
    for (auto& floorRef : floors) {
        Floor* floor = floorRef.Get();
        if (!floor) continue;
        floor->RebuildTiles();
        for (auto& tile : floor->tiles) {
            tile->SetClickAble(true);
            ++count;
        }
    }
    if (count == 0) {
        won = true;
        if (GameManager* manager = GameManager::instance.Get())
            manager->WinPhase();
        else
            engine::Log(
                "LevelController: the floors are empty, and no GameManager hosts the level");
        return;
    }
    // Only the floor directly above covers a tile: its active tiles where they are now, against
    // the tile's own place on its floor.
    for (size_t i = 0; i + 1 < floors.size(); ++i) {
        Floor* floor = floors[i].Get();
        Floor* above = floors[i + 1].Get();
        if (!floor || !above) continue;
        for (auto& tileRef : floor->tiles) {
            Tile* tile = tileRef.Get();
            for (auto& upperRef : above->tiles) {
                Tile* upper = upperRef.Get();
                if (!upper || !upper->isActive) continue;
                Vec3 p = upper->transform().LocalPosition();
                if (std::abs(p.x - tile->x) <= COVER_REACH &&
                    std::abs(p.y - tile->y) <= COVER_REACH) {
                    tile->SetClickAble(false);
                    break;
                }
            }
        }
    }
}

void LevelController::PutTileToBar(Tile* tile) {
    if (won || !tile || !bar) return;
    int slot = -1;
    for (int i = 0; i < BAR_SLOTS; ++i)
        if (!tilesInBar[i]) {
            slot = i;
            break;
        }
    if (slot < 0) return;  // the bar is full; there is no lose condition

    engine::Transform& t = tile->transform();
    UndoPos = t.LocalPosition();
    oldParent = t.Parent() ? &t.Parent()->gameObject() : nullptr;
    undoIndex = slot;
    undoTile = tile;
    t.SetParent(&bar->transform(), true);
    tile->isActive = false;
    tilesInBar[slot] = tile;
    MoveTileToBar(MOVE_TO_BAR_SECONDS, tile, SlotPosition(slot));
    if (std::find(TypeInBar.begin(), TypeInBar.end(), tile->tileType) == TypeInBar.end())
        TypeInBar.push_back(tile->tileType);
    CheckMatchTile();
}

void LevelController::MoveTileToBar(float duration, Tile* tile, Vec3 target) {
    if (!tile) return;
    if (tile->moveRoutine) StopRoutine(tile->moveRoutine);
    tile->moveRoutine = {};
    tile->moveRoutine = StartRoutine(MoveRoutine(duration, Ref<Tile>(tile), target));
}

engine::Routine LevelController::MoveRoutine(float duration, Ref<Tile> tileRef, Vec3 target) {
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine::Time::DeltaTime();
        if (Tile* tile = tileRef.Get()) {
            Vec3 p = tile->transform().LocalPosition();
            tile->transform().SetLocalPosition(p + (target - p) * 0.5f);
        }
        co_await engine::NextFrame{};
        Tile* tile = tileRef.Get();
        if (!tile) co_return;
        tile->transform().SetLocalPosition(target);
        CheckClicked();
    }
    if (Tile* tile = tileRef.Get()) tile->moveRoutine = {};
}

void LevelController::CheckMatchTile() {
    std::vector<int> counts(TypeInBar.size(), 0);
    int matched = -1;
    for (int i = 0; i < BAR_SLOTS && matched < 0; ++i) {
        Tile* tile = tilesInBar[i].Get();
        if (!tile) continue;
        auto at = std::find(TypeInBar.begin(), TypeInBar.end(), tile->tileType);
        if (at == TypeInBar.end()) continue;
        size_t index = at - TypeInBar.begin();
        if (++counts[index] >= 3) matched = tile->tileType;
    }
    if (matched < 0) return;
    std::vector<Ref<Tile>> objs;
    for (int i = 0; i < BAR_SLOTS && objs.size() < 3; ++i)
        if (Tile* tile = tilesInBar[i].Get(); tile && tile->tileType == matched) {
            objs.emplace_back(tile);
            tilesInBar[i].Reset();
        }
    StartRoutine(DisableTileInBar(MATCH_VANISH_DELAY, std::move(objs)));
}

engine::Routine LevelController::DisableTileInBar(float delay, std::vector<Ref<Tile>> objs) {
    co_await engine::WaitForSeconds{delay};
    for (auto& ref : objs) {
        Tile* tile = ref.Get();
        if (!tile) continue;
        if (tile->moveRoutine) StopRoutine(tile->moveRoutine);
        tile->moveRoutine = {};
        if (auto* scale = tile->gameObject().GetComponent<ScaleTransision>())
            scale->ScaleDown(1);
        else
            tile->gameObject().SetActive(false);
    }
    CompactBar();
}

void LevelController::CompactBar() {
    std::array<Ref<Tile>, BAR_SLOTS> compact{};
    int next = 0;
    for (int i = 0; i < BAR_SLOTS; ++i) {
        Tile* tile = tilesInBar[i].Get();
        if (!tile) continue;
        compact[next] = tile;
        MoveTileToBar(MOVE_TO_BAR_SECONDS, tile, SlotPosition(next));
        ++next;
    }
    tilesInBar = compact;
}

void LevelController::Undo() {
    if (won) return;
    Tile* tile = undoTile.Get();
    if (!tile || undoIndex < 0 || undoIndex >= BAR_SLOTS || !tilesInBar[undoIndex].Is(tile)) return;
    engine::GameObject* home = oldParent.Get();
    if (!home) return;
    tile->transform().SetParent(&home->transform(), true);
    MoveTileToBar(MOVE_BACK_SECONDS, tile, UndoPos);
    tile->isActive = true;
    tilesInBar[undoIndex].Reset();
    undoTile.Reset();
    undoIndex = -1;
}

void LevelController::Inspect(nlohmann::json& fields) const {
    nlohmann::json slots = nlohmann::json::array();
    for (auto& slot : tilesInBar) slots.push_back(slot ? slot->tileType : 0);
    fields["tilesInBar"] = slots;
    fields["TypeInBar"] = TypeInBar;
    fields["TypeOfLevel"] = TypeOfLevel;
    fields["TileAmount"] = TileAmount;
    fields["tilesOnFloors"] = TilesOnFloors();
    fields["undoIndex"] = undoIndex;
    fields["canUndo"] = undoTile && undoIndex >= 0 && tilesInBar[undoIndex].Is(undoTile.Get());
    fields["won"] = won;
}

}  // namespace game::prototype
