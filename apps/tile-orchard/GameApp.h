// The start-up both game programs share: the desktop's main and the web page's main fill a
// GameOptions from their command line or address, pick their platform's backend and call
//
//     return engine::RunApp(backend, GameApp(options));
//
// GameApp sets the app's hooks (engine/platform/app/App.h): before anything opens, the game's
// scenes (the boot scene first, build index 0) and the gallery are registered and the
// asked-for scene is checked; once the surface, audio and store are in place, "Boot" starts the
// player's way in (boot, consent, menu) through game::StartFromBoot, "Play" starts through
// game::StartGame (the saved state in boot order, the service hub, the level screen) and any
// other scene is loaded by name. Without a scene the run starts at "Boot", or at "Play" when a
// level or a level file is given. Before the first scene the ad and analytics services are
// installed from the settings file and --ads / ?ads= (engine/sdk).
#pragma once

#include <functional>

#include "GameOptions.h"
#include "engine/core/Function.h"
#include "engine/platform/app/App.h"
#include "engine/sdk/SdkSettings.h"

namespace tileorchard {

struct GameAppHooks {
    // An unknown scene: false refuses it (the app ends with APP_EXIT_BAD_OPTIONS after a log
    // line); true starts the first scene the other options choose (FirstScene) after a warning
    // (a page cannot end).
    bool unknownSceneFallsBack = false;
    // Starts the level screen with these options; unset: game::StartGame. The web page waits
    // here for a level file that arrives with its late data.
    engine::Function<void(const game::GameStartOptions&)> startPlay;
    // Runs just before the boot scene loads (the web page's ready check for the menu).
    engine::Function<void()> startBoot;
    // Runs in the start hook before the first scene starts (a platform's own listeners).
    engine::Function<void()> beforeStart;
    // Adds the platform's analytics sink once the services are installed (the desktop's file
    // in the data folder, the page's localStorage ring).
    engine::Function<void(const engine::sdk::SdkSettings& services)> addAnalyticsSink;
};

// `options.app` with the hooks above; `options` must outlive the run.
engine::AppDesc GameApp(GameOptions& options, GameAppHooks hooks = {});

}  // namespace tileorchard
