// The game's start-up, shared by the desktop program and the web page:
//
//     game::RegisterGameScenes();           // once, before the first frame
//     engine::Storage::Use(...);            // the platform's progress store
//     game::StartFromBoot({});              // the player's way in: boot, then the menu
//     game::StartGame({.level = 12});       // or straight to a level (developers, tests)
//
// The program installs the platform's progress store first (SQLite on the desktop,
// localStorage in the browser). StartFromBoot loads the boot scene, which builds the service
// hub, restores the saved state, starts the music and brings the menu (game/builders/boot).
// StartGame does the boot's work at once - the saved settings and progress in the boot order
// (sound, music, coins, current level, stars per level), the service hub with its players, the
// music when it is on - and loads the scene "Play". Both install the game's answers to the
// platform's back, focus and pause notices (AppConventions.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/builders/boot/BootScene.h"

namespace game {

struct GameStartOptions {
    // Seeds the random generator (deals, entrance sides) for repeatable runs; unset: entropy.
    std::optional<uint64_t> seed;
    // Play this level once (1..1000; 0: the stored "CURR_LEVEL"). It does not unlock it.
    int level = 0;
    // Play this Tiled map file as the level (level designers); with `level` it is played as
    // that level number, else as the number in its file name, else as LEVEL_FILE_PLAIN_LEVEL
    // (6: no tutorial). Which progress store it plays on is the program's choice.
    std::string levelFile;
};

// Registers the game's scenes with the scene manager (safe to repeat): "Boot" first (build
// index 0), "Menu", "Play", the prototype board's "Prototype" and "PrototypeAd", which the
// game's flow never loads, and "KitGallery".
void RegisterGameScenes();
// Seeds the random generator (entropy without a seed) and loads "Boot"; returns false (with a
// log line) when it is not registered.
bool StartFromBoot(const GameStartOptions& options);
// Starts the game as described above; returns false (with a log line) when "Play" cannot be
// loaded because RegisterGameScenes was not called.
bool StartGame(const GameStartOptions& options);

}  // namespace game
