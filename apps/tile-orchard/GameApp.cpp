#include "GameApp.h"

#include "Gallery.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/sdk/Sdk.h"
#include "game/builders/boot/BootScene.h"
#include "game/builders/play/PlayScene.h"
#include "game/builders/start/GameStart.h"
#include "game/data/Config.h"

namespace tileorchard {

namespace {

// The ad and analytics services, from the settings file and the ads option.
void InstallServices(const GameOptions& options, const GameAppHooks& hooks) {
    engine::sdk::SdkSettings services = engine::sdk::SdkSettings::Load();
    // A designer's run of a level file on a throw-away store is not a player: no consent
    // form over the level being tried, and no ads (unless --ads asks for them).
    if (options.app.memoryStore) {
        engine::Log("a level file on a throw-away store: no consent form and no ads");
        services.consentRequired = false;
        services.mode = engine::sdk::HouseAdsMode::None;
    }
    if (options.adsMode) services.mode = *options.adsMode;
    if (options.collector) services.analyticsCollector = *options.collector;
    engine::sdk::Sdk::InstallHouse(services);
    if (hooks.addAnalyticsSink) hooks.addAnalyticsSink(services);
}

}  // namespace

engine::AppDesc GameApp(GameOptions& options, GameAppHooks hooks) {
    engine::AppDesc app = options.app;
    app.prepare = [&options, fallBack = hooks.unknownSceneFallsBack] {
        // The game's scenes first: the boot scene has build index 0.
        game::RegisterGameScenes();
        RegisterGalleryScene();
        if (options.scene.empty()) options.scene = FirstScene(options);
        if (engine::SceneManager::BuildIndexOf(options.scene) >= 0) return true;
        if (!fallBack) {
            engine::LogError(engine::Str("no scene named '", options.scene, "'"));
            return false;
        }
        std::string instead = FirstScene(options);
        engine::LogWarning(engine::Str("no scene named '", options.scene, "'; showing ", instead));
        options.scene = instead;
        return true;
    };
    app.start = [&options, hooks] {
        game::Config::SetClockOffset(options.clockOffset);
        InstallServices(options, hooks);
        if (hooks.beforeStart) hooks.beforeStart();
        game::GameStartOptions play = options.play;
        play.seed = options.app.seed;
        if (options.scene == game::BOOT_SCENE_NAME) {
            if (hooks.startBoot) hooks.startBoot();
            game::StartFromBoot(play);
            return;
        }
        if (options.scene != game::PLAY_SCENE_NAME) {
            engine::SceneManager::LoadScene(options.scene);
            return;
        }
        if (hooks.startPlay)
            hooks.startPlay(play);
        else
            game::StartGame(play);
    };
    return app;
}

}  // namespace tileorchard
