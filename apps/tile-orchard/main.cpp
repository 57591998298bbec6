// The desktop program: opens the game's window (or runs offscreen) and plays a scene,
// optionally driven by an automation script. `tile-orchard --help` lists the options
// (GameOptions.cpp).
//
// Without --scene the game starts on the level screen ("Play") with the stored level, or with
// level N (--level), or with a Tiled map played as the level (--level-file, for designers:
// on a throw-away store unless --data-dir names one, so a designer's win changes nothing of
// the player's game; as the level its name says, --as-level N, or level 6 without a tutorial).
// --scene Gallery shows the engine's showcase instead.
//
// One copy at a time per data folder: the program locks the folder before it opens the
// window, and a second copy on the same folder (the default one or a --data-dir) says that the
// game is already running and exits with code 4, touching nothing. Tests that run copies side
// by side give each its own --data-dir.
//
// --ads sets how the house ads behave: ready (the default: everything loads and shows), none
// (nothing ever becomes ready), fail (every full-screen show fails to display) or noreward
// (the rewarded video is closed before its reward). Analytics lines go to analytics.jsonl in
// the data folder.
//
// --export-progress FILE writes the move code of the stored progress to FILE, --import-progress
// FILE imports one (ProgressFiles.h); either opens no window and ends when done.
//
// Exit codes (engine/platform/app/App.h): 0 done, 1 a script that cannot be opened, 2 bad
// arguments or an unknown scene, 3 the window or its GL context cannot start (no display, no
// GL driver), 4 another copy of the game is running on the same data folder, 5 a move code
// refused by --import-progress, 6 its file cannot be read or written.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "GameApp.h"
#include "GameOptions.h"
#include "ProgressFiles.h"
#include "engine/platform/desktop/CurlCollectorSink.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/Collector.h"
#include "engine/storage/DataDir.h"

namespace {

// The assets folder: the source tree's, else "assets" here.
std::string DefaultAssetsDir() {
#ifdef TILE_ASSETS_DIR
    if (std::filesystem::is_directory(TILE_ASSETS_DIR)) return TILE_ASSETS_DIR;
#endif
    return "assets";
}

// The rows waiting for the analytics collector, beside the analytics log.
constexpr const char* OUTBOX_FILE = "analytics-outbox.jsonl";

}  // namespace

int main(int argc, char** argv) {
    tileorchard::GameOptions options;
    options.app.assetsRoot = DefaultAssetsDir();
    std::string error;
    switch (tileorchard::ParseCommandLine(argc, argv, options, &error)) {
        case tileorchard::ParseOutcome::Help:
            std::fputs(tileorchard::UsageText().c_str(), stdout);
            return engine::APP_EXIT_OK;
        case tileorchard::ParseOutcome::Error:
            std::fprintf(stderr, "tile-orchard: %s\n%s", error.c_str(),
                         tileorchard::UsageText().c_str());
            return engine::APP_EXIT_BAD_OPTIONS;
        case tileorchard::ParseOutcome::Run:
            break;
    }
    if (!options.exportProgress.empty())
        return tileorchard::ExportProgressFile(options.app.dataDir, options.exportProgress);
    if (!options.importProgress.empty())
        return tileorchard::ImportProgressFile(options.app.dataDir, options.importProgress);
    // Analytics lines go to a file in the data folder; a run on a throw-away store (a level
    // file) keeps nothing there.
    auto fileSink = [&options](const engine::sdk::SdkSettings& services) {
        if (options.app.memoryStore) return;
        std::filesystem::path dataDir = engine::ResolveDataDir(options.app.dataDir);
        if (dataDir.empty()) return;
        engine::sdk::AnalyticsLog::AddSink(std::make_shared<engine::sdk::FileAnalyticsSink>(
            (dataDir / services.analyticsFile).string()));
        // With a collector named, the consented lines also wait in an outbox until it took them.
        if (!services.analyticsCollector.empty())
            engine::sdk::AnalyticsLog::AddSink(std::make_shared<engine::CurlCollectorSink>(
                (dataDir / OUTBOX_FILE).string(), services.analyticsCollector,
                engine::sdk::CollectorIdentity{engine::sdk::Collector::GameVersion(), "desktop"}));
    };
    engine::DesktopPlatform desktop;
    return engine::RunApp(desktop, tileorchard::GameApp(options, {.addAnalyticsSink = fileSink}));
}
