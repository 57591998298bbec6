// The game's start-up, shared by the desktop program and the web page:
//
//     game::RegisterGameScenes();           // once, before the first frame
//     engine::Storage::Use(...);            // the platform's progress store
//     game::StartGame({.level = 12});
//
// The program installs the platform's progress store first (SQLite on the desktop,
// localStorage in the browser). StartGame loads the saved settings and progress in the boot
// order (sound, music, coins, current level, stars per level), builds the service hub with its
// players, starts the music when it is on, and loads the scene "Play".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

// Builds the service hub with its players, analytics and ad managers and the ads' overlay,
// unless a hub exists already. StartGame calls it; so does a scene run on its own (the
// gallery) that shows ads.
void CreateGameServices();
// Registers the game's scenes with the scene manager (safe to repeat): "Play", and the
// prototype board's "Prototype" and "PrototypeAd", which the game's flow never loads.
void RegisterGameScenes();
// Starts the game as described above; returns false (with a log line) when "Play" cannot be
// loaded because RegisterGameScenes was not called.
bool StartGame(const GameStartOptions& options);

}  // namespace game
