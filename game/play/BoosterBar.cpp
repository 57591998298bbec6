#include "game/play/BoosterBar.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/Text.h"
#include "game/data/Boosters.h"
#include "game/data/Config.h"
#include "game/play/ButtonItemLockManager.h"
#include "game/ui/ControlReveal.h"
#include "game/ui/QNUIButton.h"

namespace game {

namespace {

ButtonItemLockManager* LockOf(QNUIButton* button) {
    return button ? button->gameObject().GetComponent<ButtonItemLockManager>() : nullptr;
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

QNUIButton* BoosterBar::Button(ITEMHELP_TYPE type) const {
    auto found = slots.find(type);
    return found != slots.end() ? found->second.button.Get() : nullptr;
}

void BoosterBar::LockByLevel(int level) {
    for (const BoosterInfo& booster : Boosters()) {
        QNUIButton* button = Button(booster.type);
        if (!button) continue;
        const bool locked = level < booster.unlockLevel;
        button->SetInteractable(!locked);
        if (auto* lock = LockOf(button)) lock->ShowButtonItem_Lock(locked);
    }
}

void BoosterBar::UpdateBadge(ITEMHELP_TYPE type, int level) {
    const BoosterSlot& slot = Slot(type);
    engine::ui::Text* count = slot.count.Get();
    engine::GameObject* plus = slot.plus.Get();
    const int owned = Config::GetCount_ItemHelp(type);
    if (count) {
        count->SetText(std::to_string(owned));
        count->gameObject().SetActive(true);
    }
    SetActive(plus, false);
    if (owned != 0) {
        if (auto* lock = LockOf(slot.button.Get()))
            lock->ShowButtonItem_Lock(level < BoosterOf(type).unlockLevel);
        return;
    }
    // None left: the plus badge in place of the number; the lock marks stay as they are.
    SetActive(plus, true);
    if (count) {
        count->gameObject().SetActive(false);
        count->SetText("+");
    }
}

void BoosterBar::HideButtons() {
    for (auto& [type, slot] : slots) {
        HideControl(slot.button);
        ShowControl(slot.badge.Get());
    }
}

void BoosterBar::SetInteractable(bool interactable) {
    for (auto& [type, slot] : slots)
        if (QNUIButton* button = slot.button.Get()) button->SetInteractable(interactable);
}

void BoosterBar::RemoveListenersOf(const engine::Object* owner) {
    for (auto& [type, slot] : slots)
        if (QNUIButton* button = slot.button.Get())
            button->OnPointerClickCallBack_Completed.RemoveListenersOf(owner);
}

nlohmann::json BoosterBar::Inspect() const {
    nlohmann::json boosters = nlohmann::json::object();
    for (const BoosterInfo& booster : Boosters()) {
        auto found = slots.find(booster.type);
        const BoosterSlot* slot = found != slots.end() ? &found->second : nullptr;
        QNUIButton* button = slot ? slot->button.Get() : nullptr;
        ButtonItemLockManager* lock = LockOf(button);
        engine::GameObject* plus = slot ? slot->plus.Get() : nullptr;
        boosters[ToString(booster.type)] = {
            {"count", Config::GetCount_ItemHelp(booster.type)},
            {"badge", plus && plus->ActiveSelf() ? "plus" : "count"},
            {"locked", lock ? lock->IsLocked() : false},
            {"interactable", button ? button->Interactable() : false}};
    }
    return boosters;
}

}  // namespace game
