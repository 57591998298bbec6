// The browser program: the page shell (web/index.html) loads the start data package into the
// virtual file system under /assets and then this program, which opens the WebGL canvas,
// installs the localStorage store and OpenAL audio, and plays a scene.
//
// The page address chooses what runs, as the desktop program's options do:
//   ?scene=NAME  "Play" (the default: the level screen) or "Gallery" (the engine showcase)
//   ?level=N     the level to play, 1..1000 (default: the stored current level)
//   ?seed=N      a fixed random seed for the deal (default: the device's entropy)
//   ?ads=MODE    how the house ads behave: ready (the default), none, fail or noreward
// An unknown scene, a bad level, seed or ads mode is logged and the default used. Analytics
// lines are kept in a ring in localStorage ("tile-orchard-analytics") and, when the settings
// name a collector, sent there in batches.
//
// A level whose file comes with a later package (above the start package's levels) shows the
// level screen's loading state while the page fetches that one file ahead of the rest; the
// page hears "ready" on the first frame that shows the board. Sounds play from their
// package's arrival on; music that is on begins once its tracks have arrived.
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Gallery.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/openal/OpenAlAudioBackend.h"
#include "engine/platform/web/LocalStorageStore.h"
#include "engine/platform/web/WebAnalyticsSink.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/sdk/Sdk.h"
#include "engine/storage/Storage.h"
#include "game/board/GameLevelManager.h"
#include "game/data/Config.h"
#include "game/scenes/play/PlayScene.h"
#include "game/scenes/start/GameStart.h"
#include "game/services/GameHub.h"

namespace {

// Where the data packages put the assets in the virtual file system.
constexpr const char* ASSETS_ROOT = "/assets";
// The later packages, each with its file list shipped in the start package (see
// CMakeLists.txt), in the order the page fetches them.
constexpr const char* LATE_PACKAGES[] = {"sounds-data", "late-data", "music-data"};
constexpr const char* MUSIC_PACKAGE = "music-data";

// The whole number in the query parameter `name`, or nothing (with a warning naming `what`
// when the parameter is there but not a number in [low, high]).
std::optional<uint64_t> NumberParameter(const char* name, uint64_t low, uint64_t high,
                                        const char* fallback) {
    std::string text = engine::WebPlatform::QueryParameter(name);
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value >= low && value <= high)
        return value;
    engine::LogWarning(engine::Str("Web: ?", name, "= wants a whole number from ", low, " to ",
                                   high, ", not '", text, "'; ", fallback));
    return std::nullopt;
}

std::string ChosenScene() {
    std::string scene = engine::WebPlatform::QueryParameter("scene");
    if (scene.empty()) return game::PLAY_SCENE_NAME;
    if (engine::SceneManager::BuildIndexOf(scene) < 0) {
        engine::LogWarning(
            engine::Str("Web: no scene named '", scene, "'; showing ", game::PLAY_SCENE_NAME));
        return game::PLAY_SCENE_NAME;
    }
    return scene;
}

// The ad and analytics services, from the settings file and ?ads=.
void InstallServices() {
    engine::sdk::SdkSettings services = engine::sdk::SdkSettings::Load();
    std::string mode = engine::WebPlatform::QueryParameter("ads");
    if (!mode.empty()) {
        if (auto parsed = engine::sdk::ParseHouseAdsMode(mode))
            services.mode = *parsed;
        else
            engine::LogWarning(engine::Str("Web: ?ads= wants ready, none, fail or noreward, not '",
                                           mode, "'; using ",
                                           engine::sdk::ToString(services.mode)));
    }
    engine::sdk::Sdk::InstallHouse(services);
    engine::sdk::AnalyticsLog::AddSink(std::make_shared<engine::WebAnalyticsSink>(
        size_t(services.analyticsRingSize), services.analyticsCollector));
}

// The level screen is ready for the page once its board is dealt and drawn.
bool BoardShown() {
    auto* board = game::GameLevelManager::instance.Get();
    return board && board->CountTilesOnBoard() > 0;
}

}  // namespace

int main() {
    engine::Resources::SetRoot(ASSETS_ROOT);
    for (const char* package : LATE_PACKAGES)
        engine::WebPlatform::WatchLatePackage(package, engine::Str("/packages/", package, ".list"));
    std::optional<uint64_t> seed = NumberParameter("seed", 0, UINT64_MAX, "using a random seed");
    if (seed)
        engine::Random::Seed(*seed);
    else
        engine::Random::SeedFromEntropy();
    engine::Storage::Use(engine::LocalStorageStore::Open());
    InstallServices();
    // Without audio the game runs silent after one log line.
    engine::OpenAlAudioBackend::Install();

    tileorchard::RegisterGalleryScene();
    game::RegisterGameScenes();
    std::string scene = ChosenScene();
    if (!engine::WebPlatform::Open()) {
        engine::LogError("Web: the game cannot draw in this browser (see the line above)");
        return 1;
    }
    // Music that is on and silent for want of its track starts when the track arrives.
    engine::WebPlatform::OnPackageLoaded(MUSIC_PACKAGE, [] {
        if (auto* music = game::GameHub::MusicIfAny()) music->PlayMusicIfIdle();
    });
    // The canvas sets the screen size first: scenes lay themselves out for it.
    if (scene == game::PLAY_SCENE_NAME) {
        std::optional<uint64_t> level =
            NumberParameter("level", 1, game::Config::MAX_LEVEL, "playing the stored level");
        engine::WebPlatform::SetReadyCheck(BoardShown);
        game::StartGame({.seed = seed, .level = level ? int(*level) : 0});
    } else {
        engine::SceneManager::LoadScene(scene);
    }
    engine::WebPlatform::Run();
    return 0;
}
