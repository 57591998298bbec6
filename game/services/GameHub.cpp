#include "game/services/GameHub.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MainThreadExecutor.h"

namespace game {

void GameHub::Init() {
    isInitialized = true;
}

void GameHub::OnDisable() {
    isInitialized = false;
}

namespace {

// A child object holding an AudioSource and the player component `P`.
template <class P>
P* AddPlayer(engine::GameObject& hub, const char* name) {
    engine::GameObject* object = engine::GameObject::Create(name, &hub.transform());
    object->AddComponent<engine::AudioSource>();
    return object->AddComponent<P>();
}

}  // namespace

engine::GameObject* CreateGameHub(engine::Transform* parent) {
    return engine::Instantiate(
        [](engine::Transform* under) {
            engine::GameObject* root = engine::GameObject::Create(GameHub::OBJECT_NAME, under);
            // The hub comes first so that a second hub removes itself before its players wake.
            GameHub* hub = root->AddComponent<GameHub>();
            root->AddComponent<MainThreadExecutor>();

            hub->_analyticsInitializer =
                engine::GameObject::Create(GameHub::ANALYTICS_INIT_OBJECT_NAME, &root->transform())
                    ->AddComponent<AnalyticsInitializer>();
            hub->_analytics =
                engine::GameObject::Create(GameHub::ANALYTICS_OBJECT_NAME, &root->transform())
                    ->AddComponent<AnalyticsManager>();

            SoundManager* sound = AddPlayer<SoundManager>(*root, GameHub::SOUND_OBJECT_NAME);
            sound->LoadClips();
            MusicManager* music = AddPlayer<MusicManager>(*root, GameHub::MUSIC_OBJECT_NAME);
            music->LoadTracks();

            hub->_sound = sound;
            hub->_music = music;
            return root;
        },
        parent);
}

}  // namespace game
