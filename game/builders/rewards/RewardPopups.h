// The layout of the reward and shop popups: the spin wheel, the star chest, the reward popup
// and the coin shop, each in the scene kit's popup form over a 1080 x 1920 canvas (panels
// centred, clear of the ad banner along the bottom edge on every screen from 9:16 to 9:21),
// with the wheel's ten entries and weights and the shop's entries authored here.
//
//     BuildRewardPopups(&canvas->transform());   // all four, in front-to-back order
//
// The level screen and the menu call BuildRewardPopups in one line, after their own popups
// and before their notices, so the wheel's prize shows over the wheel and the shop over
// everything that opens it.
//
// The wheel's entries: coins 25, 50, 100 and 200, and one and two of each booster but hints
// (three hints on the rarest place): ten entries, dealt to the places anew at each opening.
// Its weights belong to the places and are all equal (10 each), so each entry is won one
// spin in ten on average; a spin costs 150 coins, and the entries are worth about 120 coins
// at a booster's 100, so a coin spin is a small gamble and the daily free spin a gift.
//
// The shop's entries, chosen so that a player who wins one level a day (4 to 10 coins, plus
// the 25-coin daily gift and a star chest of 50 to 99 coins about every week) affords a
// three-booster pack about every week - a booster every two or three days - and a player who
// also watches the day's videos one a day:
//   shown at once   daily gift 25 coins; 20 coins per video (10 a day); 3 hints for 250;
//                   3 undos for 250
//   load more       3 shuffles for 250; 10 hints for 750; 10 undos for 750; 10 shuffles for 750
// A pack of three costs less than three single boosters (100 each on the level screen), a pack
// of ten less still.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "game/data/ConfigItemShopData.h"

namespace engine::ui {
class Image;
}

namespace game {

class ChestPopup;
class QNUIButton;
class RewardPopup;
class ShopPopup2;
class SpinButtonManager;
class SpinPopup;

// The authored entries (see the file comment).
const std::vector<ConfigItemShopData>& SpinWheelEntries();
const std::vector<float>& SpinWheelWeights();
struct ShopEntry {
    enum class Kind { FreeCoin, VideoCoin, Pack };
    Kind kind;
    ConfigItemShopData offer;
    bool shownAtOnce;
};
const std::vector<ShopEntry>& ShopEntries();

// Each popup on its own (closed; its instance set when the enclosing build ends).
SpinPopup* BuildSpinPopup(engine::Transform* parent);
ChestPopup* BuildChestPopup(engine::Transform* parent);
RewardPopup* BuildRewardPopup(engine::Transform* parent);
ShopPopup2* BuildShopPopup(engine::Transform* parent);
// All four under `parent` (a canvas), back to front: wheel, chest, reward, shop.
void BuildRewardPopups(engine::Transform* parent);

// Makes `button` the wheel button: a countdown to the next free spin under it and a
// SpinButtonManager driving `icon` (the button's picture).
SpinButtonManager* AttachSpinButton(QNUIButton* button, engine::ui::Image* icon);

}  // namespace game
