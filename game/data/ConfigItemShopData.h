// An amount of coins or boosters: one spin-wheel entry, chest draw, reward line or shop
// entry. Screens create and own these records; Config::BuySucces_ItemShop grants one.
#pragma once

#include "game/data/GameTypes.h"

namespace game {

struct ConfigItemShopData {
    // What is granted: coins or one of the three boosters.
    SHOPITEM shopItemType = SHOPITEM::COIN;
    // How many coins or boosters.
    int countItem = 0;
    // Coins the player pays for it; 0 where nothing is paid (rewards, videos).
    int price = 0;
};

}  // namespace game
