#include "game/builders/start/GameStart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/builders/boot/BootScene.h"
#include "game/builders/gallery/KitGallery.h"
#include "game/builders/menu/MenuScene.h"
#include "game/builders/play/PlayScene.h"
#include "game/builders/popups/PopupGallery.h"
#include "game/builders/prototype/PrototypeScene.h"
#include "game/builders/start/AppConventions.h"
#include "game/data/Config.h"
#include "game/services/GameHub.h"

namespace game {

void RegisterGameScenes() {
    RegisterBootScene();
    RegisterMenuScene();
    RegisterPlayScene();
    prototype::RegisterPrototypeScenes();
    RegisterKitGalleryScene();
    RegisterPopupGalleryScene();
}

namespace {

void SeedRandom(const GameStartOptions& options) {
    if (options.seed)
        engine::Random::Seed(*options.seed);
    else
        engine::Random::SeedFromEntropy();
}

}  // namespace

bool StartFromBoot(const GameStartOptions& options) {
    if (engine::SceneManager::BuildIndexOf(BOOT_SCENE_NAME) < 0) {
        engine::LogError(
            "StartFromBoot: the scene \"Boot\" is not registered (RegisterGameScenes)");
        return false;
    }
    SeedRandom(options);
    Config::FollowStoreChanges();
    InstallAppConventions();
    engine::SceneManager::LoadScene(BOOT_SCENE_NAME);
    return true;
}

bool StartGame(const GameStartOptions& options) {
    if (engine::SceneManager::BuildIndexOf(PLAY_SCENE_NAME) < 0) {
        engine::LogError("StartGame: the scene \"Play\" is not registered (RegisterGameScenes)");
        return false;
    }
    SeedRandom(options);

    // The boot order of the saved state.
    Config::GetSound();
    Config::GetMusic();
    // Prizes a killed run showed but never granted are paid before the coins are loaded.
    Config::GrantOwedRewards();
    Config::currCoin = Config::GetCoin();
    Config::GetCurrLevel();
    Config::GetLevelStar();
    Config::FollowStoreChanges();
    InstallAppConventions();

    CreateGameServices();
    if (Config::isMusic)
        if (auto* music = GameHub::MusicIfAny()) music->PlayMusicBG();

    PlaySceneOptions& play = NextPlayOptions();
    play = {};
    if (!options.levelFile.empty()) {
        play.levelFile = options.levelFile;
        play.levelFileNumber = options.level;
    } else if (options.level > 0) {
        Config::isSelectLevel = true;
        Config::currSelectLevel = options.level;
    }
    if (!options.levelFile.empty())
        engine::Log(engine::Str("StartGame: playing the level file ", options.levelFile));
    engine::SceneManager::LoadScene(PLAY_SCENE_NAME);
    return true;
}

}  // namespace game
