// The game's shared enumerations. Their numeric values are fixed: several are stored in the
// progress store or sent to analytics by their names, so a value's name is part of the saved
// data ("UNDO" is the store key of ITEMHELP_TYPE::UNDO) and must never be renamed.
//
// All game code lives in the namespace `game`; the engine's code lives in `engine`.
#pragma once

#include <string>

namespace game {

// The picture of a tile: ITEM_1 = 1 ... ITEM_20 = 20 (the number is the sprite's file name).
enum class ITEM_TYPE : int {
    ITEM_1 = 1,
    ITEM_2 = 2,
    ITEM_3 = 3,
    ITEM_4 = 4,
    ITEM_5 = 5,
    ITEM_6 = 6,
    ITEM_7 = 7,
    ITEM_8 = 8,
    ITEM_9 = 9,
    ITEM_10 = 10,
    ITEM_11 = 11,
    ITEM_12 = 12,
    ITEM_13 = 13,
    ITEM_14 = 14,
    ITEM_15 = 15,
    ITEM_16 = 16,
    ITEM_17 = 17,
    ITEM_18 = 18,
    ITEM_19 = 19,
    ITEM_20 = 20,
};

// Where a tile is in its life: entering, on a floor, under the finger, flying, in the bar.
enum class ITEMTILE_STATE : int {
    START = 0,
    START_TO_FLOOR = 1,
    FLOOR = 2,
    HOVER = 3,
    MOVE_TO_SLOT = 4,
    SLOT = 5,
};

// The play state of the level screen.
enum class GAME_STATE : int {
    START = 0,
    PLAYING = 1,
    SHOP = 2,
    PAUSE = 3,
    END = 4,
    WIN = 5,
    LOSE = 6,
    REWARD = 7,
};

// The three boosters; the name of each is the store key of its count.
enum class ITEMHELP_TYPE : int {
    UNDO = 0,
    SUGGEST = 1,
    SHUFFLE = 2,
};

// The kind of a reward or shop amount: coins or one of the boosters.
enum class SHOPITEM : int {
    COIN = 0,
    UNDO = 1,
    SUGGEST = 2,
    SHUFFLE = 3,
};

// The side from which a floor slides in when a level starts.
enum class START_MOVE_TYPE : int {
    TOP = 0,
    LEFT = 1,
    RIGHT = 2,
    BOTTOM = 3,
};

// The picture set of the tiles; the name is the folder of its sprites ("Sprite/fruits/7").
enum class THEME_TYPE : int {
    fruits = 0,
    test = 1,
};

// What a countdown shows when it runs out.
enum class COUNTDOWN_TIME_TYPE : int {
    END = 0,
};

// One-shot tutorial steps; the name of each is the store key of its "done" flag.
enum class TUT : int {
    TUT_NEXTLEVEL_LEVEL1 = 0,
    TUT_TOUCHSPIN_LEVEL5 = 1,
};

// The answer an ad callback receives.
enum class AdResultState : int {
    SUCCESS = 0,
    FAIL = 1,
};

// The scenes the game's flow loads by name.
inline constexpr const char* SCENE_MENU = "Menu";
inline constexpr const char* SCENE_PLAY = "Play";

// The value's own name ("ITEM_7", "MOVE_TO_SLOT", "fruits"); a value outside the enumeration
// (a number cast in by mistake) gives its decimal number instead, so it never collides with a
// real name when used as a key.
std::string ToString(ITEM_TYPE value);
std::string ToString(ITEMTILE_STATE value);
std::string ToString(GAME_STATE value);
std::string ToString(ITEMHELP_TYPE value);
std::string ToString(SHOPITEM value);
std::string ToString(START_MOVE_TYPE value);
std::string ToString(THEME_TYPE value);
std::string ToString(COUNTDOWN_TIME_TYPE value);
std::string ToString(TUT value);
std::string ToString(AdResultState value);

}  // namespace game
