#include "game/data/GameTypes.h"

#include <array>
#include <string_view>

namespace game {

namespace {

// The name at index `value` of `names`, or the number when it lies outside.
template <class Enum, size_t N>
std::string NameOf(Enum value, const std::array<std::string_view, N>& names) {
    const int index = static_cast<int>(value);
    if (index >= 0 && index < static_cast<int>(N)) return std::string(names[index]);
    return std::to_string(static_cast<int>(value));
}

}  // namespace

std::string ToString(ITEM_TYPE value) {
    const int number = static_cast<int>(value);
    if (number >= 1 && number <= 20) return "ITEM_" + std::to_string(number);
    return std::to_string(number);
}

std::string ToString(ITEMTILE_STATE value) {
    static constexpr std::array<std::string_view, 6> NAMES = {"START", "START_TO_FLOOR", "FLOOR",
                                                              "HOVER", "MOVE_TO_SLOT",   "SLOT"};
    return NameOf(value, NAMES);
}

std::string ToString(GAME_STATE value) {
    static constexpr std::array<std::string_view, 8> NAMES = {"START", "PLAYING", "SHOP", "PAUSE",
                                                              "END",   "WIN",     "LOSE", "REWARD"};
    return NameOf(value, NAMES);
}

std::string ToString(ITEMHELP_TYPE value) {
    static constexpr std::array<std::string_view, 3> NAMES = {"UNDO", "SUGGEST", "SHUFFLE"};
    return NameOf(value, NAMES);
}

std::string ToString(SHOPITEM value) {
    static constexpr std::array<std::string_view, 4> NAMES = {"COIN", "UNDO", "SUGGEST", "SHUFFLE"};
    return NameOf(value, NAMES);
}

std::string ToString(START_MOVE_TYPE value) {
    static constexpr std::array<std::string_view, 4> NAMES = {"TOP", "LEFT", "RIGHT", "BOTTOM"};
    return NameOf(value, NAMES);
}

std::string ToString(THEME_TYPE value) {
    static constexpr std::array<std::string_view, 2> NAMES = {"fruits", "test"};
    return NameOf(value, NAMES);
}

std::string ToString(COUNTDOWN_TIME_TYPE value) {
    static constexpr std::array<std::string_view, 1> NAMES = {"END"};
    return NameOf(value, NAMES);
}

std::string ToString(TUT value) {
    static constexpr std::array<std::string_view, 2> NAMES = {"TUT_NEXTLEVEL_LEVEL1",
                                                              "TUT_TOUCHSPIN_LEVEL5"};
    return NameOf(value, NAMES);
}

std::string ToString(AdResultState value) {
    static constexpr std::array<std::string_view, 2> NAMES = {"SUCCESS", "FAIL"};
    return NameOf(value, NAMES);
}

}  // namespace game
