// The options of the game's programs, in one table: `--name VALUE` on the desktop's command
// line, `?name=VALUE` in the web page's address. A new option is one entry of
// GameOptionTable() (GameOptions.cpp) and, when it needs a place to go, one field here; the
// parsers, the usage text and both programs pick it up from there.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Function.h"
#include "engine/platform/app/App.h"
#include "engine/sdk/SdkSettings.h"
#include "game/builders/start/GameStart.h"

namespace tileorchard {

// What one run of the game is asked to do.
struct GameOptions {
    // The app's settings: size, seed, data folder, offscreen, fixed step, script, assets.
    engine::AppDesc app;
    // The first scene: "Boot" (the player's way in: the loading bar, then the menu), "Play"
    // (the level screen), "Gallery" (the engine's showcase), ...; empty: FirstScene's choice.
    std::string scene;
    // What the level screen plays (its seed is app.seed).
    game::GameStartOptions play;
    // How the house ads behave; unset: as the settings file says.
    std::optional<engine::sdk::HouseAdsMode> adsMode;
    // Seconds the game's clock runs ahead of the device's (negative: behind); day-based rules
    // (the daily gifts, the free spin) follow it.
    int64_t clockOffset = 0;
    // Where analytics events are sent; unset: as the settings file says. Desktop only: a web
    // address must not be able to send a player's events elsewhere.
    std::optional<std::string> collector;
    // --as-level was given (it names the number of the --level-file run).
    bool asLevel = false;
    // --export-progress / --import-progress: the file of a move code (ProgressFiles.h); the run
    // then only writes or reads it and opens no window.
    std::string exportProgress;
    std::string importProgress;
};

// Where an option is read.
enum class OptionPlace { Desktop = 1, Web = 2, Both = 3 };

struct GameOption {
    // The name without dashes: "level" is `--level` and `?level=`.
    const char* name;
    // What the value is, for the usage text ("N"); nullptr for a switch that takes none.
    const char* value;
    // One line for the usage text.
    const char* help;
    OptionPlace place;
    // Reads `value` into `options`. On a bad value it returns what the option wants, in words
    // that follow the option's name ("wants a whole number"); empty when all is well.
    engine::Function<std::string(std::string_view value, GameOptions& options)> read;
    // In the browser, what happens instead of a bad value ("using a random seed").
    const char* webFallback = "";
};

// The scene a run starts with when none is named: "Play" when a level or a level file is
// given, else "Boot".
std::string FirstScene(const GameOptions& options);

// Every option, in the order the usage text lists them.
const std::vector<GameOption>& GameOptionTable();

// The usage text of the desktop program.
std::string UsageText();

enum class ParseOutcome { Run, Help, Error };
// Reads the desktop program's command line into `options`; a --level-file run without
// --data-dir is given a throw-away memory store (app.memoryStore). Error: `error` says what is
// wrong (the caller prints it with the usage text); Help: --help or -h was given.
ParseOutcome ParseCommandLine(int argc, char** argv, GameOptions& options, std::string* error);

// Reads the web page's address into `options`: each web option through `query` (the value
// of ?name=, empty when absent). A bad value logs a warning naming the fallback and is left
// out.
void ReadQueryOptions(const engine::Function<std::string(std::string_view name)>& query,
                      GameOptions& options);

}  // namespace tileorchard
