// The desktop program: opens the game's window (or runs offscreen) and plays a scene,
// optionally driven by an automation script.
//
//   tile-orchard [--data-dir DIR] [--assets DIR] [--seed N] [--scene NAME] [--level N]
//                [--level-file PATH] [--size WxH] [--offscreen] [--fixed-step]
//                [--script FILE|-] [--ads MODE]
//
// Without --scene the game starts on the level screen ("Play") with the stored level, or with
// level N (--level), or with a Tiled map played as the level (--level-file, for designers).
// --scene Gallery shows the engine's showcase instead.
//
// --data-dir is where the player's progress is kept (default: the user's data folder);
// --assets is the folder of the game's content (default: the source tree's assets/).
// --ads sets how the house ads behave: ready (the default: everything loads and shows), none
// (nothing ever becomes ready), fail (every full-screen show fails to display) or noreward
// (the rewarded video is closed before its reward). Analytics lines go to analytics.jsonl in
// the data folder.
//
// One copy at a time per data folder: the program locks the folder before it opens the
// window, and a second copy on the same folder (the default one or a --data-dir) says that the
// game is already running and exits with code 4, touching nothing. Tests that run copies side
// by side give each its own --data-dir.
//
// Exit codes: 0 done, 1 a script that cannot be opened, 2 bad arguments or an unknown scene,
// 3 the window or its GL context cannot start (no display, no GL driver), 4 another copy of
// the game is running on the same data folder.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Gallery.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/openal/OpenAlAudioBackend.h"
#include "engine/sdk/Sdk.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/DataDirLock.h"
#include "engine/storage/SqliteStore.h"
#include "engine/storage/Storage.h"
#include "game/scenes/start/GameStart.h"

namespace {

struct Arguments {
    std::string dataDir;  // the progress store's folder; empty = the user's data folder
    std::string assetsDir;
    std::optional<uint64_t> seed;
    std::string scene = "Play";
    int level = 0;          // 0: the stored level
    std::string levelFile;  // a Tiled map to play as the level
    std::optional<engine::sdk::HouseAdsMode> adsMode;
    engine::DesktopOptions desktop;
};

constexpr const char* USAGE =
    "usage: tile-orchard [--data-dir DIR] [--assets DIR] [--seed N] [--scene NAME] [--level N]\n"
    "                    [--level-file PATH] [--size WxH] [--offscreen] [--fixed-step]\n"
    "                    [--script FILE|-] [--ads ready|none|fail|noreward]\n";

bool ParseNumber(std::string_view text, auto& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseSize(std::string_view text, int& w, int& h) {
    size_t x = text.find('x');
    return x != std::string_view::npos && ParseNumber(text.substr(0, x), w) &&
           ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0;
}

// The assets folder: the source tree's, else "assets" here.
std::string DefaultAssetsDir() {
#ifdef TILE_ASSETS_DIR
    if (std::filesystem::is_directory(TILE_ASSETS_DIR)) return TILE_ASSETS_DIR;
#endif
    return "assets";
}

std::optional<Arguments> Parse(int argc, char** argv) {
    Arguments a;
    a.assetsDir = DefaultAssetsDir();
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        std::optional<std::string_view> v;
        if (arg == "--offscreen") {
            a.desktop.offscreen = true;
        } else if (arg == "--fixed-step") {
            a.desktop.fixedStep = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            std::exit(0);
        } else if (arg != "--data-dir" && arg != "--assets" && arg != "--level" &&
                   arg != "--level-file" && arg != "--seed" && arg != "--scene" &&
                   arg != "--size" && arg != "--script" && arg != "--ads") {
            std::fprintf(stderr, "tile-orchard: unknown option '%s'\n%s", argv[i], USAGE);
            return std::nullopt;
        } else if (!(v = value())) {
            std::fprintf(stderr, "tile-orchard: %s needs a value\n%s", argv[i], USAGE);
            return std::nullopt;
        } else if (arg == "--data-dir") {
            a.dataDir = std::string(*v);
        } else if (arg == "--assets") {
            a.assetsDir = std::string(*v);
        } else if (arg == "--level") {
            if (!ParseNumber(*v, a.level) || a.level < 1) {
                std::fprintf(stderr, "tile-orchard: --level wants a level number, not '%s'\n",
                             std::string(*v).c_str());
                return std::nullopt;
            }
        } else if (arg == "--level-file") {
            a.levelFile = std::string(*v);
        } else if (arg == "--seed") {
            uint64_t seed = 0;
            if (!ParseNumber(*v, seed)) {
                std::fprintf(stderr, "tile-orchard: --seed wants a whole number, not '%s'\n",
                             std::string(*v).c_str());
                return std::nullopt;
            }
            a.seed = seed;
        } else if (arg == "--scene") {
            a.scene = std::string(*v);
        } else if (arg == "--size") {
            if (!ParseSize(*v, a.desktop.width, a.desktop.height)) {
                std::fprintf(stderr, "tile-orchard: --size wants WIDTHxHEIGHT, e.g. 540x960\n");
                return std::nullopt;
            }
        } else if (arg == "--ads") {
            a.adsMode = engine::sdk::ParseHouseAdsMode(*v);
            if (!a.adsMode) {
                std::fprintf(stderr, "tile-orchard: --ads wants ready, none, fail or noreward\n");
                return std::nullopt;
            }
        } else {  // --script
            a.desktop.scriptPath = std::string(*v);
        }
    }
    return a;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Arguments> args = Parse(argc, argv);
    if (!args) return 2;
    engine::Resources::SetRoot(args->assetsDir);
    if (args->seed)
        engine::Random::Seed(*args->seed);
    else
        engine::Random::SeedFromEntropy();

    tileorchard::RegisterGalleryScene();
    game::RegisterGameScenes();
    if (engine::SceneManager::BuildIndexOf(args->scene) < 0) {
        std::fprintf(stderr, "tile-orchard: no scene named '%s'\n", args->scene.c_str());
        return 2;
    }

    // The store keeps the whole progress in memory and writes it back; two copies on one
    // folder would erase each other's progress.
    const std::filesystem::path dataDir = engine::ResolveDataDir(args->dataDir);
    std::unique_ptr<engine::DataDirLock> lock;
    if (!dataDir.empty()) lock = engine::DataDirLock::Acquire(dataDir);
    if (lock && lock->Result() == engine::DataDirLock::Outcome::Busy) {
        const std::string message = lock->AlreadyRunningMessage();
        std::fprintf(stderr, "tile-orchard: %s\n", message.c_str());
        if (!args->desktop.offscreen) engine::ShowSystemMessage("Tile Orchard", message);
        return 4;
    }

    engine::DesktopPlatform platform;
    if (!platform.Open(args->desktop)) {
        std::fprintf(stderr, "tile-orchard: the window cannot start (see the line above)\n");
        return 3;
    }
    // Sound through OpenAL; with no audio device the game runs silent after one log line.
    engine::OpenAlAudioBackend::Install();
    // The window sets the screen size first: scenes lay themselves out for it.
    // The player's progress: an SQLite file, every write durable at once.
    engine::Storage::Use(engine::SqliteStore::Open({.folder = dataDir}));
    // The ad and analytics services, from the settings file and --ads.
    engine::sdk::SdkSettings services = engine::sdk::SdkSettings::Load();
    if (args->adsMode) services.mode = *args->adsMode;
    engine::sdk::Sdk::InstallHouse(services);
    if (!dataDir.empty())
        engine::sdk::AnalyticsLog::AddSink(std::make_shared<engine::sdk::FileAnalyticsSink>(
            (dataDir / services.analyticsFile).string()));
    if (args->scene == "Play") {
        // The game: the saved state, the hub, then the level screen.
        game::StartGame({.seed = args->seed, .level = args->level, .levelFile = args->levelFile});
    } else {
        engine::SceneManager::LoadScene(args->scene);
    }
    int code = platform.Run();
    engine::Engine::Reset();             // components finish while the GL context still exists
    engine::Audio::SetBackend(nullptr);  // closes the audio device
    platform.Close();
    engine::Storage::Use(nullptr);  // the store's last writes happen while the lock is held
    return code;
}
