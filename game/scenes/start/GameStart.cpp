#include "game/scenes/start/GameStart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/ads/AdsServices.h"
#include "game/data/Config.h"
#include "game/scenes/ads/AdOverlays.h"
#include "game/scenes/gallery/KitGallery.h"
#include "game/scenes/play/PlayScene.h"
#include "game/scenes/prototype/PrototypeScene.h"
#include "game/services/GameHub.h"

namespace game {

void RegisterGameScenes() {
    RegisterPlayScene();
    prototype::RegisterPrototypeScenes();
    RegisterKitGalleryScene();
}

void CreateGameServices() {
    if (GameHub::One()) return;
    // Within a scene's build the hub wakes only when the build ends: take it from its object.
    engine::GameObject* root = CreateGameHub();
    GameHub* hub = root ? root->GetComponent<GameHub>() : nullptr;
    if (hub && !root->IsDestroying()) {
        CreateAdsServices(*hub);
        CreateAdOverlay(&hub->gameObject().transform());
    }
}

bool StartGame(const GameStartOptions& options) {
    if (engine::SceneManager::BuildIndexOf(PLAY_SCENE_NAME) < 0) {
        engine::LogError("StartGame: the scene \"Play\" is not registered (RegisterGameScenes)");
        return false;
    }
    if (options.seed)
        engine::Random::Seed(*options.seed);
    else
        engine::Random::SeedFromEntropy();

    // The boot order of the saved state.
    Config::GetSound();
    Config::GetMusic();
    Config::currCoin = Config::GetCoin();
    Config::GetCurrLevel();
    Config::GetLevelStar();
    Config::FollowStoreChanges();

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
