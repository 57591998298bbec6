#include "game/data/GameTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace game;

namespace {

// Names double as store keys, sprite folders and analytics texts, so they must stay exact.
TEST(GameTypes, NamesAreTheValuesOwnNames) {
    const std::pair<std::string, const char*> cases[] = {
        {ToString(ITEMHELP_TYPE::UNDO), "UNDO"},
        {ToString(ITEMHELP_TYPE::SUGGEST), "SUGGEST"},
        {ToString(ITEMHELP_TYPE::SHUFFLE), "SHUFFLE"},
        {ToString(TUT::TUT_NEXTLEVEL_LEVEL1), "TUT_NEXTLEVEL_LEVEL1"},
        {ToString(TUT::TUT_TOUCHSPIN_LEVEL5), "TUT_TOUCHSPIN_LEVEL5"},
        {ToString(THEME_TYPE::fruits), "fruits"},
        {ToString(THEME_TYPE::test), "test"},
        {ToString(ITEM_TYPE::ITEM_1), "ITEM_1"},
        {ToString(ITEM_TYPE::ITEM_20), "ITEM_20"},
        {ToString(ITEMTILE_STATE::MOVE_TO_SLOT), "MOVE_TO_SLOT"},
        {ToString(ITEMTILE_STATE::SLOT), "SLOT"},
        {ToString(GAME_STATE::START), "START"},
        {ToString(GAME_STATE::REWARD), "REWARD"},
        {ToString(SHOPITEM::COIN), "COIN"},
        {ToString(SHOPITEM::SHUFFLE), "SHUFFLE"},
        {ToString(START_MOVE_TYPE::TOP), "TOP"},
        {ToString(START_MOVE_TYPE::BOTTOM), "BOTTOM"},
        {ToString(COUNTDOWN_TIME_TYPE::END), "END"},
        {ToString(AdResultState::SUCCESS), "SUCCESS"},
        {ToString(AdResultState::FAIL), "FAIL"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(name, expected);
}

// A number cast in by mistake must not borrow a real value's name (and so its store key).
TEST(GameTypes, ValuesOutsideTheEnumerationGiveTheirNumber) {
    EXPECT_EQ(ToString(static_cast<ITEM_TYPE>(0)), "0");
    EXPECT_EQ(ToString(static_cast<ITEM_TYPE>(21)), "21");
    EXPECT_EQ(ToString(static_cast<ITEMHELP_TYPE>(3)), "3");
    EXPECT_EQ(ToString(static_cast<TUT>(-1)), "-1");
    EXPECT_EQ(ToString(static_cast<GAME_STATE>(8)), "8");
}

}  // namespace
