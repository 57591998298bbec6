#include "GameApp.h"

#include "Gallery.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/sdk/Sdk.h"
#include "game/scenes/play/PlayScene.h"

namespace tileorchard {

namespace {

// The ad and analytics services, from the settings file and the ads option.
void InstallServices(const GameOptions& options, const GameAppHooks& hooks) {
    engine::sdk::SdkSettings services = engine::sdk::SdkSettings::Load();
    if (options.adsMode) services.mode = *options.adsMode;
    engine::sdk::Sdk::InstallHouse(services);
    if (hooks.addAnalyticsSink) hooks.addAnalyticsSink(services);
}

}  // namespace

engine::AppDesc GameApp(GameOptions& options, GameAppHooks hooks) {
    engine::AppDesc app = options.app;
    app.prepare = [&options, fallBack = hooks.unknownSceneFallsBack] {
        RegisterGalleryScene();
        game::RegisterGameScenes();
        if (engine::SceneManager::BuildIndexOf(options.scene) >= 0) return true;
        if (!fallBack) {
            engine::LogError(engine::Str("no scene named '", options.scene, "'"));
            return false;
        }
        engine::LogWarning(
            engine::Str("no scene named '", options.scene, "'; showing ", game::PLAY_SCENE_NAME));
        options.scene = game::PLAY_SCENE_NAME;
        return true;
    };
    app.start = [&options, hooks] {
        InstallServices(options, hooks);
        if (hooks.beforeStart) hooks.beforeStart();
        if (options.scene != game::PLAY_SCENE_NAME) {
            engine::SceneManager::LoadScene(options.scene);
            return;
        }
        game::GameStartOptions play = options.play;
        play.seed = options.app.seed;
        if (hooks.startPlay)
            hooks.startPlay(play);
        else
            game::StartGame(play);
    };
    return app;
}

}  // namespace tileorchard
