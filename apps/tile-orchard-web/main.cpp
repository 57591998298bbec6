// The browser program: the page shell (web/index.html) loads the start data package into the
// virtual file system under /assets and then this program, which plays a scene on the WebGL
// canvas with the localStorage store and OpenAL audio.
//
// The page address chooses what runs, as the desktop program's options do (GameOptions.cpp):
//   ?scene=NAME  "Boot" (the default: the loading bar, then the menu), "Play" (the level
//                screen), "Gallery" (the engine showcase), ...
//   ?level=N     go straight to level N, 1..1000 (with ?scene=Play alone: the stored level)
//   ?seed=N      a fixed random seed for the deal (default: the device's entropy)
//   ?ads=MODE    how the house ads behave: ready (the default), none, fail or noreward
// An unknown scene, a bad level, seed or ads mode is logged and the default used. Analytics
// lines are kept in a ring in localStorage ("tile-orchard-analytics") and, when the settings
// name a collector, sent there in batches.
//
// A level whose file comes with a later package (above the start package's levels) shows the
// level screen's loading state while the page fetches that one file ahead of the rest; the
// page hears "ready" on the first frame that shows the board, or, on the way in through the
// boot scene, on the first frame the player can act on: the menu with its controls in, or the
// first start's consent form. Sounds play from their
// package's arrival on; music that is on begins once its tracks have arrived.
#include <memory>
#include <string>

#include "GameApp.h"
#include "GameOptions.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/web/WebAnalyticsSink.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/HouseConsent.h"
#include "engine/sdk/Sdk.h"
#include "game/board/GameLevelManager.h"
#include "game/screens/meta/MenuManager.h"
#include "game/services/GameHub.h"

namespace {

// Where the data packages put the assets in the virtual file system.
constexpr const char* ASSETS_ROOT = "/assets";
// The later packages, each with its file list shipped in the start package (see
// CMakeLists.txt), in the order the page fetches them.
constexpr const char* LATE_PACKAGES[] = {"sounds-data", "late-data", "music-data"};
constexpr const char* MUSIC_PACKAGE = "music-data";

// The level screen is ready for the page once its board is dealt and drawn.
bool BoardShown() {
    auto* board = game::GameLevelManager::instance.Get();
    return board && board->CountTilesOnBoard() > 0;
}

// The level screen, announced to the page once its board shows.
void StartPlay(const game::GameStartOptions& options) {
    engine::WebPlatform::SetReadyCheck(BoardShown);
    game::StartGame(options);
}

// The way in is ready for the player once the menu's controls are in, or the consent form
// waits for an answer.
bool MenuOrConsentShown() {
    if (auto* menu = game::MenuManager::instance.Get(); menu && menu->EntranceFinished())
        return true;
    auto* consent =
        engine::sdk::Sdk::IsInstalled() ? engine::sdk::Sdk::HouseConsentModule() : nullptr;
    return consent && consent->FormShowing().has_value();
}

void StartBoot() {
    engine::WebPlatform::SetReadyCheck(MenuOrConsentShown);
}

// Music that is on and silent for want of its track starts when the track arrives.
void StartMusicWithItsPackage() {
    engine::WebPlatform::OnPackageLoaded(MUSIC_PACKAGE, [] {
        if (auto* music = game::GameHub::MusicIfAny()) music->PlayMusicIfIdle();
    });
}

// Analytics lines in the page's localStorage ring.
void AddRingSink(const engine::sdk::SdkSettings& services) {
    engine::sdk::AnalyticsLog::AddSink(std::make_shared<engine::WebAnalyticsSink>(
        size_t(services.analyticsRingSize), services.analyticsCollector));
}

}  // namespace

int main() {
    tileorchard::GameOptions options;
    options.app.assetsRoot = ASSETS_ROOT;
    tileorchard::ReadQueryOptions(
        [](std::string_view name) { return engine::WebPlatform::QueryParameter(name); }, options);
    engine::Resources::SetRoot(ASSETS_ROOT);
    for (const char* package : LATE_PACKAGES)
        engine::WebPlatform::WatchLatePackage(package, engine::Str("/packages/", package, ".list"));
    engine::WebPlatform web;
    return engine::RunApp(web,
                          tileorchard::GameApp(options, {.unknownSceneFallsBack = true,
                                                         .startPlay = StartPlay,
                                                         .startBoot = StartBoot,
                                                         .beforeStart = StartMusicWithItsPackage,
                                                         .addAnalyticsSink = AddRingSink}));
}
