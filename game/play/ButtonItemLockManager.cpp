#include "game/play/ButtonItemLockManager.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {
void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (auto* o = object.Get()) o->SetActive(active);
}
}  // namespace

void ButtonItemLockManager::Start() {
    if (auto* add = addObj.Get()) add->SetActive(false);
}

void ButtonItemLockManager::ShowButtonItem_Lock(bool isLock) {
    isLocked = isLock;
    SetAll(listObj_Locks, isLock);
    SetAll(listObj_Opens, !isLock);
    if (auto* add = addObj.Get()) add->SetActive(false);
}

void ButtonItemLockManager::ShowAddIcon() {
    SetAll(listObj_Locks, false);
    SetAll(listObj_Opens, false);
    if (auto* add = addObj.Get()) add->SetActive(true);
}

void ButtonItemLockManager::Inspect(nlohmann::json& fields) const {
    fields["locked"] = isLocked;
}

}  // namespace game
