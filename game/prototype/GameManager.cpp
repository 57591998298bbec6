#include "game/prototype/GameManager.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/storage/Storage.h"
#include "game/prototype/LevelController.h"
#include "game/prototype/ScaleTransision.h"

namespace game::prototype {

using engine::Str;

void GameManager::Awake() {
    if (!instance) instance = this;
    engine::KeyValueStore& store = engine::Storage::Current();
    if (store.HasKey(CURREN_LEVEL)) {
        int stored = store.GetInt(CURREN_LEVEL, currentLevel);
        if (stored >= 1 && stored <= maxLevel) {
            currentLevel = stored;
        } else {
            currentLevel = RandomLevelBelowMax();
            engine::LogWarning(Str("GameManager: the stored ", CURREN_LEVEL, " ", stored,
                                   " is not a level from 1 to ", maxLevel, "; playing level ",
                                   currentLevel));
            store.SetInt(CURREN_LEVEL, currentLevel);
        }
    }
    if (!isTest) LoadLevel();
}

int GameManager::RandomLevelBelowMax() const {
    return maxLevel >= 2 ? engine::Random::Range(1, maxLevel) : 1;
}

void GameManager::LoadLevel() {
    if (waitingForAsset) return;  // the level asked for is still on its way
    if (auto* old = level.Get()) engine::Destroy(old);
    level.Reset();
    std::string path = LevelPath(currentLevel);
    if (engine::Resources::IsPending(path)) {
        engine::Log(Str("GameManager: ", path, " is still downloading; loading it when it is in"));
        waitingForAsset = true;
        StartRoutine(LoadWhenArrived(path));
        return;
    }
    std::optional<PrototypeLevelData> data = LoadPrototypeLevel(path);
    if (!data && currentLevel != 1) {
        engine::LogError(
            Str("GameManager: level ", currentLevel, " cannot be played; playing level 1"));
        currentLevel = 1;
        data = LoadPrototypeLevel(LevelPath(1));
    }
    if (!data) return;
    if (!levelBuilder) {
        engine::LogError("GameManager: no level builder; the level is not shown");
        return;
    }
    // The level is the first child; the popup and other children stay after it, at the centre.
    engine::Transform& self = transform();
    engine::GameObject* created = levelBuilder(*data, &self);
    if (!created) return;
    created->transform().SetLocalPosition({0, 0, 0});
    engine::Vec3 a = created->transform().LocalScale(), b = self.LocalScale();
    created->transform().SetLocalScale({a.x * b.x, a.y * b.y, a.z * b.z});
    created->transform().SetAsFirstSibling();
    for (int i = 1; i < self.ChildCount(); ++i) self.GetChild(i)->SetLocalPosition({0, 0, 0});
    level = created;
}

engine::Routine GameManager::LoadWhenArrived(std::string path) {
    while (engine::Resources::IsPending(path)) co_await engine::NextFrame{};
    waitingForAsset = false;
    LoadLevel();
}

void GameManager::WinPhase() {
    if (winPending) return;
    winPending = true;
    nextLevel = currentLevel + 1 > maxLevel ? RandomLevelBelowMax() : currentLevel + 1;
    engine::Storage::Current().SetInt(CURREN_LEVEL, nextLevel);
    engine::Storage::Current().Save();
    StartRoutine(ShowWin(WIN_POPUP_DELAY));
}

engine::Routine GameManager::ShowWin(float delay) {
    co_await engine::WaitForSeconds{delay};
    if (auto* popup = winPopUp.Get()) popup->SetActive(true);
    popupShown = true;
    if (auto* old = level.Get()) engine::Destroy(old);
    level.Reset();
}

void GameManager::NextLevel() {
    if (!winPending || !popupShown) return;  // a second tap while the popup leaves
    winPending = false;
    popupShown = false;
    currentLevel = nextLevel;
    LoadLevel();
    if (auto* popup = winPopUp.Get()) {
        if (auto* scale = popup->GetComponent<ScaleTransision>())
            scale->ScaleDown(1);
        else
            popup->SetActive(false);
    }
}

void GameManager::Inspect(nlohmann::json& fields) const {
    fields["currentLevel"] = currentLevel;
    fields["maxLevel"] = maxLevel;
    fields["isTest"] = isTest;
    fields["winPending"] = winPending;
    fields["popupShown"] = popupShown;
    fields["nextLevel"] = nextLevel;
    fields["level"] = level ? level->Name() : "";
}

void WinPopUp::Next() {
    if (GameManager* manager = GameManager::instance.Get()) manager->NextLevel();
}

void WinPopUp::Inspect(nlohmann::json& fields) const {
    GameManager* manager = GameManager::instance.Get();
    fields["shown"] = gameObject().ActiveInHierarchy();
    fields["nextLevel"] = manager ? manager->PendingLevel() : 0;
}

}  // namespace game::prototype
