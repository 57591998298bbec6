// The boosters, one row each: every fact about a booster that the screens, the store and the
// analytics need lives in its row, and the code that differs by booster looks it up here
// rather than switching on the type. A new booster is a new ITEMHELP_TYPE and SHOPITEM value,
// a row below, its operation on the board (game/boosters) and its handler on the level screen.
//
//   type           the booster; its name ("UNDO") is the store key of the count
//   shopItem       the same booster as a reward or shop amount
//   name           what the player reads on reward and shop entries ("Hint")
//   does           what it does, in one line (the booster offers say it)
//   analyticsName  the power-up name sent when one is used ("Hint")
//   icon           its art on the footer's button and the booster popups
//   rewardIcon     its art in reward lists and the shop
//   button         the name of its button in the level screen's footer ("BtnSuggest")
//   footerX        the button's place in the footer, canvas units from the centre
//   showAt         seconds after the level screen opens when the button pops in
//   unlockLevel    the first level whose footer lets it be used
//   defaultCount   how many a new player owns
#pragma once

#include <span>

#include "game/data/GameTypes.h"

namespace game {

struct BoosterInfo {
    ITEMHELP_TYPE type;
    SHOPITEM shopItem;
    const char* name;
    const char* does;
    const char* analyticsName;
    const char* icon;
    const char* rewardIcon;
    const char* button;
    float footerX;
    double showAt;
    int unlockLevel;
    int defaultCount;
};

// Every booster, in the footer's order from left to right.
std::span<const BoosterInfo> Boosters();
// The row of `type`; a value outside the enumeration asserts and gives the first row.
const BoosterInfo& BoosterOf(ITEMHELP_TYPE type);
// The row of the booster `kind` is, or null for coins (and a value outside the enumeration).
const BoosterInfo* BoosterOf(SHOPITEM kind);

}  // namespace game
