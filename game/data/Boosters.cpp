#include "game/data/Boosters.h"

#include "engine/core/Log.h"

namespace game {

namespace {

constexpr BoosterInfo BOOSTERS[] = {
    {.type = ITEMHELP_TYPE::UNDO,
     .shopItem = SHOPITEM::UNDO,
     .name = "Undo",
     .does = "Puts your last tile back",
     .analyticsName = "Undo",
     .icon = "UI/boosters/booster_undo",
     .rewardIcon = "UI/rewards/reward_undo",
     .button = "BtnUndo",
     .footerX = -300,
     .showAt = 0.2,
     .unlockLevel = 2,
     .defaultCount = 3},
    {.type = ITEMHELP_TYPE::SUGGEST,
     .shopItem = SHOPITEM::SUGGEST,
     .name = "Hint",
     .does = "Finds a triple and plays it",
     .analyticsName = "Hint",
     .icon = "UI/boosters/booster_hint",
     .rewardIcon = "UI/rewards/reward_hint",
     .button = "BtnSuggest",
     .footerX = 0,
     .showAt = 0.5,
     .unlockLevel = 3,
     .defaultCount = 4},
    {.type = ITEMHELP_TYPE::SHUFFLE,
     .shopItem = SHOPITEM::SHUFFLE,
     .name = "Shuffle",
     .does = "Deals the pictures anew",
     .analyticsName = "Shuffle",
     .icon = "UI/boosters/booster_shuffle",
     .rewardIcon = "UI/rewards/reward_shuffle",
     .button = "BtnShuffle",
     .footerX = 300,
     .showAt = 0.7,
     .unlockLevel = 4,
     .defaultCount = 4},
};

}  // namespace

std::span<const BoosterInfo> Boosters() {
    return BOOSTERS;
}

const BoosterInfo& BoosterOf(ITEMHELP_TYPE type) {
    for (const BoosterInfo& row : BOOSTERS)
        if (row.type == type) return row;
    ENGINE_ASSERT(false, "BoosterOf: not a booster");
    return BOOSTERS[0];
}

const BoosterInfo* BoosterOf(SHOPITEM kind) {
    for (const BoosterInfo& row : BOOSTERS)
        if (row.shopItem == kind) return &row;
    return nullptr;
}

}  // namespace game
