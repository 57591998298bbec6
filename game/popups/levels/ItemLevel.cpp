#include "game/popups/levels/ItemLevel.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/Config.h"
#include "game/popups/levels/LevelSelect.h"
#include "game/ui/QNUIButton.h"

namespace game {

void ItemLevel::Awake() {
    if (auto* button = btnLevel.Get()) {
        button->OnPointerClickCallBack_Start.AddListener([this] { tappedLevel = infoLevel.level; },
                                                         this);
        button->OnPointerClickCallBack_Completed.AddListener([this] { TouchLevel(); }, this);
    }
}

void ItemLevel::OnDestroy() {
    if (auto* button = btnLevel.Get()) {
        button->OnPointerClickCallBack_Start.RemoveListenersOf(this);
        button->OnPointerClickCallBack_Completed.RemoveListenersOf(this);
    }
}

void ItemLevel::SetInitItemLevel(InfoLevel info) {
    infoLevel = info;
    ShowInfoLevel();
}

void ItemLevel::DrawOpen(bool lit) {
    locked = false;
    if (auto* button = btnLevel.Get()) button->SetInteractable(true);
    if (auto* lock = iconLock.Get()) lock->SetActive(false);
    if (auto* text = txtLevel.Get()) text->gameObject().SetActive(true);
    const int on = lit ? std::clamp(infoLevel.star, 0, 3) : 0;
    litStars = on;
    for (size_t i = 0; i < listStars.size(); ++i)
        if (auto* star = listStars[i].Get()) {
            star->gameObject().SetActive(true);
            star->sprite = int(i) < on ? spriteStar_On : spriteStar_Off;
        }
}

void ItemLevel::ShowInfoLevel() {
    const int level = infoLevel.level;
    const int currLevel = Config::currLevel;
    if (auto* text = txtLevel.Get()) text->SetText(std::to_string(level));
    current = level == currLevel;
    const bool finished = level < currLevel || (level > currLevel && Config::isHackMode);
    if (finished) {
        // A stored value above three stars is drawn, and kept, as three.
        if (infoLevel.star > 2) infoLevel.star = 3;
        DrawOpen(true);
    } else if (current) {
        DrawOpen(false);
    } else {
        locked = true;
        litStars = 0;
        if (auto* button = btnLevel.Get()) button->SetInteractable(false);
        if (auto* lock = iconLock.Get()) lock->SetActive(true);
        if (auto* text = txtLevel.Get()) text->gameObject().SetActive(false);
        for (auto& star : listStars)
            if (auto* s = star.Get()) s->gameObject().SetActive(false);
    }
    if (auto* cell = imgCell.Get())
        cell->sprite = locked ? spriteCell_Locked : current ? spriteCell_Current : spriteCell_Open;
}

void ItemLevel::TouchLevel() {
    if (locked) return;
    if (tappedLevel != 0 && tappedLevel != infoLevel.level) {
        engine::Log(engine::Str("ItemLevel: the tapped cell shows level ", infoLevel.level,
                                " now, not ", tappedLevel, "; nothing chosen"));
        tappedLevel = 0;
        return;
    }
    tappedLevel = 0;
    if (auto* popup = LevelPopup::instance.Get())
        popup->SelectLevel(infoLevel);
    else
        engine::LogWarning("ItemLevel: no level list to choose in");
}

void ItemLevel::Inspect(nlohmann::json& fields) const {
    fields["level"] = infoLevel.level;
    fields["stars"] = litStars;
    fields["locked"] = locked;
    fields["current"] = current;
}

}  // namespace game
